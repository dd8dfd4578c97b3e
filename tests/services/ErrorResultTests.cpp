/*
 * Checks how text of the form "code|message" becomes an Error and how a Result carries one. A
 * Result without an error is a success and its error pointer is null. FromErrorData takes empty
 * text as success, whereas the same text given straight to Error is unreadable and becomes code 0
 * with "Unknown Error".
 */
#include "services/Error.h"
#include "services/Result.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <string>

namespace tw
{
namespace
{

TEST(ErrorTest, DefaultsToAnUnknownError)
{
    const Error error;
    EXPECT_EQ(error.Code(), 0);
    EXPECT_EQ(error.Message(), "Unknown Error");
    EXPECT_EQ(Error(7, "Seven").Message(), "Seven");
}

TEST(ErrorTest, ParsesErrorData)
{
    struct Case
    {
        const char* data;
        int code;
        const char* message;
        bool logsError;
    };
    // The code must be a whole number that fits an int: "12 " fails on its space and 99999999999
    // exceeds 2147483647, so both become 0 while their messages are kept.
    const Case cases[] = {
        {"42|Broadcast failed", 42, "Broadcast failed", false},
        {"42|first|second", 42, "first", false}, // text after a second separator is dropped
        {"-3|negative", -3, "negative", false},
        {"5|", 5, "", false},             // an empty message is a message
        {"|no code", 0, "no code", true}, // the message survives a missing code
        {"x1|bad code", 0, "bad code", true},
        {"12 |trailing space", 0, "trailing space", true},
        {"99999999999|too big", 0, "too big", true},
        {"no separator", 0, "Unknown Error", true}, // rejected outright
        {"", 0, "Unknown Error", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.data);
        // A fresh capture for each row, so an error logged by one case is not counted in the next.
        test::LogCapture log;
        const Error error{std::string_view(c.data)};
        EXPECT_EQ(error.Code(), c.code);
        EXPECT_EQ(error.Message(), c.message);
        EXPECT_EQ(log.Errors() > 0, c.logsError);
    }
}

TEST(ResultTest, SuccessHasNoErrorAndFailureCarriesIt)
{
    const Result success;
    EXPECT_TRUE(success.IsSucceeded());
    EXPECT_FALSE(success.IsFailed());
    EXPECT_FALSE(success.HasError());
    EXPECT_EQ(success.Error(), nullptr);

    const Result failure(Error(3, "Nope"));
    EXPECT_FALSE(failure.IsSucceeded());
    EXPECT_TRUE(failure.IsFailed());
    EXPECT_TRUE(failure.HasError());
    ASSERT_NE(failure.Error(), nullptr);
    EXPECT_EQ(failure.Error()->Code(), 3);
}

TEST(ResultTest, FromErrorDataTreatsOnlyEmptyDataAsSuccess)
{
    EXPECT_TRUE(Result::FromErrorData("").IsSucceeded());
    const Result failed = Result::FromErrorData("8|denied");
    ASSERT_TRUE(failed.IsFailed());
    EXPECT_EQ(failed.Error()->Code(), 8);
    EXPECT_EQ(failed.Error()->Message(), "denied");

    test::LogCapture log;
    EXPECT_TRUE(Result::FromErrorData("garbled").IsFailed()) << "unreadable error data is still a failure";
}

} // namespace
} // namespace tw
