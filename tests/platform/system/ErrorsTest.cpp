#include "Errors.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(Errors, MessageOfEachKind)
{
    EXPECT_EQ(ExceptionMessage(EZidoError("Fichier « é » absent")), QString("Fichier « é » absent"));
    EXPECT_EQ(ExceptionMessage(std::runtime_error("plain")), QString("plain"));
    EXPECT_TRUE(ExceptionMessage(EAbort()).isEmpty());
}
