#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    // Number formatting in the code under test must not depend on the
    // caller's locale.
    std::setlocale(LC_ALL, "C");
    RegisterEmbeddedResources();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
