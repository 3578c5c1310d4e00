#include "catalex.h"

#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>

TEST(Library, IdentityTexts)
{
    EXPECT_EQ(ast_library_version_major(), 2);
    EXPECT_EQ(ast_library_version_minor(), 1);
    EXPECT_EQ(ast_library_version_patch(), 0);
    EXPECT_STREQ(ast_library_version(), "2.1.0");
    EXPECT_TRUE(std::regex_match(ast_library_revision(), std::regex("[0-9a-f]{7}")));
    EXPECT_TRUE(
        std::regex_match(ast_library_build(), std::regex("[A-Z][a-z]{2} [ 123][0-9] [0-9]{4}")));
    EXPECT_NE(std::strstr(ast_library_about(), "Velmara"), nullptr);
    EXPECT_NE(std::strchr(ast_library_contact(), '@'), nullptr);
    // The version text and the numbers must never drift apart.
    const std::string numbers = std::to_string(ast_library_version_major()) + "." +
                                std::to_string(ast_library_version_minor()) + "." +
                                std::to_string(ast_library_version_patch());
    EXPECT_EQ(numbers, ast_library_version());
}
