#include <cstdio>

int main()
{
    std::printf("Tessarin %s\n", TESSARIN_VERSION);
    return 0;
}
