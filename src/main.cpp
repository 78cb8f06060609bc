#include "Main.h"

int main(int argc, char** argv)
{
    return ostrelMain(argc, argv);
}
