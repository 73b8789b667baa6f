// Prints the titles of a queue's jobs in the private scheduler, oldest first,
// one a line: the job list for test programs that cannot use libcups
// themselves (the Windows ones, under wine).
#include "support/rig.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s QUEUE\n", argv[0]);
        return 2;
    }
    for (const auto& title : tanko::testrig::jobTitles(argv[1]))
        std::printf("%s\n", title.c_str());
    return 0;
}
