#include "Version.h"

#include <cstdio>

int main()
{
    std::printf("ormix %s\n", Ormix::Version().c_str());
    return 0;
}
