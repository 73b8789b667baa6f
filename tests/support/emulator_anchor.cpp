// Started first under wine by scripts/test-windows, with its output going
// nowhere: the first process that touches the window system starts wine's
// desktop process, which inherits that process's output and keeps it open.
// Owning it here keeps it from holding the pipes ctest reads the tests
// through (ctest would wait for it). Writes the ready file, then waits to be
// killed.
#include <windows.h>

int main(int argc, char** argv)
{
    GetDesktopWindow();
    if (argc > 1) {
        HANDLE ready = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (ready == INVALID_HANDLE_VALUE)
            return 1;
        CloseHandle(ready);
    }
    Sleep(INFINITE);
    return 0;
}
