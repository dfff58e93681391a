// A library of the system opened at its first use: its functions as their header declares them,
// and a clear refusal when the library or the function cannot be had.
#include "SystemLibrary.h"
#include "Errors.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

QString Refused()
{
    return QStringLiteral("cannot print");
}

} // namespace

TEST(SystemLibrary, AFunctionIsCalledAsItsHeaderDeclaresIt)
{
    TSystemLibrary z("z", 1, Refused);
    EXPECT_STREQ(ZIDO_LIBRARY_FUNCTION(z, zlibVersion)(), ZLIB_VERSION);
}

TEST(SystemLibrary, WhatCannotBeHadRaisesTheCallersMessage)
{
    const struct {
        const char* Library;
        const char* Function;
    } cases[] = { { "zido-no-such-library", "zlibVersion" }, { "z", "zidoNoSuchFunction" } };
    for (const auto& c : cases) {
        TSystemLibrary library(c.Library, 1, Refused);
        try {
            library.Function<void()>(c.Function);
            ADD_FAILURE() << c.Library << ' ' << c.Function;
        } catch (const EZidoError& error) {
            EXPECT_EQ(error.Message(), Refused()) << c.Library;
            EXPECT_FALSE(error.Details().isEmpty()) << c.Library;
        }
    }
}
