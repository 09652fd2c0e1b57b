// The floor of a start-up: a program linked like the demonstration program
// (the same libraries, see bench/CMakeLists.txt) that ends as soon as main
// runs, so its time is what loading and linking alone cost.

#include "platform/base/Exception.h"

int main(int argc, char**)
{
    // Refers to the layers so the linker keeps them as it keeps the
    // program's.
    return argc > 100 ? static_cast<int>(Exception("unused").Message().size()) : 0;
}
