/*
 * Checks which update passwords are refused, and with which message, against settings kept in a
 * temporary folder. A password gets in either through storeUpdatePassword, which applies the same
 * limits as typing, or as a raw value written straight under the key, which allows damaged
 * entries. The answer is a text pointer, and null means that the password was accepted.
 */
#include "machine/update_password.h"
#include "settings/settings.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace ruvize {
namespace {

using testing::TempDir;

class UpdatePassword : public ::testing::Test {
protected:
    const char *refusal(const std::string &typed) const
    {
        return updatePasswordRefusal(settings, typed);
    }
    void storeKey(const std::string &value) const
    {
        settings.writeSettingText("MachineConfiguration", "updatepasswordhash", value);
    }

    TempDir dir;
    // Must stay below dir: its initialiser reads dir.path(), and members are built in the order
    // they are declared.
    Settings settings{dir.path().string()};
};

TEST_F(UpdatePassword, OneLimitForSettingAndTyping)
{
    const std::string longest(kUpdatePasswordMaxBytes, 'q');
    ASSERT_TRUE(storeUpdatePassword(settings, longest));
    EXPECT_STREQ(refusal(std::string(kUpdatePasswordMaxBytes, 'Q')), nullptr);

    struct Case {
        std::string password;
        const char *fault;
    };
    const Case refused[] = {
        // One byte past the limit: a window that cut it to the limit would let it in.
        {longest + "q", kUpdatePasswordTooLong},
        {std::string(400, 'q'), kUpdatePasswordTooLong},
        {std::string(600, 'q'), kUpdatePasswordTooLong},
        // "ä" takes two bytes: 150 of them are the limit, 151 are past it.
        {[] {
             // 151 times two bytes is 302, past the limit of 300 although there are only 151
             // characters.
             std::string text;
             for (int i = 0; i < 151; ++i)
                 text += "\xC3\xA4";
             return text;
         }(),
         kUpdatePasswordTooLong},
        // The hashing would see only what is before the NUL.
        {longest.substr(0, 10) + std::string(1, '\0') + "tail", kUpdatePasswordHasNul},
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.password.size());
        EXPECT_STREQ(updatePasswordFault(c.password), c.fault);
        EXPECT_STREQ(refusal(c.password), c.fault);
        EXPECT_FALSE(storeUpdatePassword(settings, c.password));
    }
    // Nothing refused replaced the stored password.
    EXPECT_STREQ(refusal(longest), nullptr);
}

TEST_F(UpdatePassword, OnlyAToZAreTypedInEitherCase)
{
    // Stored with two letters outside ASCII, so the cases can tell a folded "l" from an unfolded
    // "ü".
    ASSERT_TRUE(storeUpdatePassword(settings, "Müller-7é"));
    struct Case {
        const char *typed;
        bool right;
    };
    const Case cases[] = {
        {"Müller-7é", true},  {"MüLLER-7é", true},  {"müller-7é", true},
        {"MÜLLER-7É", false}, {"Muller-7e", false}, {"MüLLER-7", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(refusal(c.typed) == nullptr, c.right) << c.typed;
}

TEST_F(UpdatePassword, OnlyAMissingKeyMeansTheFactoryPassword)
{
    struct Case {
        const char *stored; // null: no key
        const char *typed;
        const char *refusal;
    };
    // The rows share one settings store and nothing removes the key again, so the rows without a
    // key must come first.
    const Case cases[] = {
        {nullptr, "tuvix", nullptr},
        {nullptr, "TUVIX", nullptr},
        {nullptr, "TUVI", kWrongUpdatePassword},
        {"", "TUVIX", kUpdatePasswordDamaged},
        {"", "", kUpdatePasswordDamaged},
        {"$y$broken", "TUVIX", kUpdatePasswordDamaged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no key");
        if (c.stored)
            storeKey(c.stored);
        EXPECT_STREQ(refusal(c.typed), c.refusal);
    }
}

} // namespace
} // namespace ruvize
