/*
 * Provides a stream buffer over a file descriptor that collects output in its 64 KiB array and
 * writes it out through WriteFully. It keeps the first error: once error_ is set, Drain writes
 * nothing more and every flush reports failure. overflow and xsputn both flush through sync.
 */
#include "generator/standard_output.h"

#include "platform/files.h"

#include <cerrno>
#include <cstring>

bool StandardOutputBuffer::Drain(const char* bytes, size_t size)
{
    if (error_ == 0) error_ = WriteFully(fd_, bytes, size);
    return error_ == 0;
}

int StandardOutputBuffer::sync()
{
    // The put area is reset even when the write fails, so later output still has room and is then
    // dropped by Drain.
    const bool written = Drain(pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(buffer_, buffer_ + sizeof buffer_);
    return written ? 0 : -1;
}

StandardOutputBuffer::int_type StandardOutputBuffer::overflow(int_type c)
{
    if (sync() != 0) return traits_type::eof();
    // An eof passed in only asks for a flush, which has just succeeded.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize StandardOutputBuffer::xsputn(const char* text, std::streamsize size)
{
    if (error_ != 0) return 0;
    const auto room = epptr() - pptr();
    if (size <= room) {
        std::memcpy(pptr(), text, static_cast<size_t>(size));
        pbump(static_cast<int>(size));
        return size;
    }
    // Larger than what is left: flush what is buffered, then write the text straight out.
    if (sync() != 0 || !Drain(text, static_cast<size_t>(size))) return 0;
    return size;
}

