"""What the end-to-end scripts share: failing with a message, waiting with a time limit for
what they need, and stopping the processes they started."""

import subprocess
import sys
import time


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, test, seconds=30, idle=time.sleep):
    """test()'s first true result, asked every tenth of a second (idle runs in between);
    fails when `seconds` pass without one."""
    end = time.time() + seconds
    while time.time() < end:
        result = test()
        if result:
            return result
        idle(0.1)
    fail("timed out waiting for " + what)


def stop(processes):
    """Asks every process to end, the last started first, and kills any that do not."""
    for process in reversed(processes):
        process.terminate()
    for process in processes:
        try:
            process.wait(5)
        except subprocess.TimeoutExpired:
            process.kill()
