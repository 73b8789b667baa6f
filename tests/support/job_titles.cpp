// Writes the titles of a queue's jobs in the private scheduler, oldest first,
// one a line, to the named file: the job list for test programs that cannot
// use libcups themselves (the Windows ones, under wine). The file appears
// complete or not at all: the caller cannot wait for this process.
#include "support/rig.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " QUEUE OUTPUT-FILE\n";
        return 2;
    }
    const std::string part = std::string(argv[2]) + ".part";
    {
        std::ofstream out(part, std::ios::binary);
        for (const auto& title : tanko::testrig::jobTitles(argv[1]))
            out << title << '\n';
        if (!out.flush())
            return 1;
    }
    return std::rename(part.c_str(), argv[2]) == 0 ? 0 : 1;
}
