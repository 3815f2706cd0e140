// Standard output as the tool writes it: every write is checked, so that a full disk or a
// broken device ends a command with an error instead of a silent success.
#pragma once

#include <streambuf>
#include <string>

class StandardOutputBuffer : public std::streambuf {
public:
    // `error`: an error already known, for a standard output that was closed at start.
    explicit StandardOutputBuffer(int fd = 1, int error = 0) : fd_(fd), error_(error) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~StandardOutputBuffer() override { sync(); }

    // The errno of the first write that failed, or 0. After a failure nothing more is
    // written, and the stream that uses this buffer goes bad.
    int Error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    std::streamsize xsputn(const char* text, std::streamsize size) override;

private:
    bool Drain(const char* bytes, size_t size);

    int fd_;
    int error_ = 0;
    char buffer_[1 << 16];
};
