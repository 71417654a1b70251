/*
 * Checks how exception pointers are turned into text and matched by type, with one local error
 * type serving both tests.
 */
#include <Platform/Core/Error.hpp>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct SampleError : Platform::Core::Error {
    std::string description() const override { return "sample failed"; }
};

TEST(Error, DescribesOwnAndForeignErrors) {
    EXPECT_EQ(Platform::Core::describe(std::make_exception_ptr(SampleError{})), "sample failed");
    EXPECT_EQ(Platform::Core::describe(std::make_exception_ptr(std::runtime_error("boom"))), "boom");
    // An int has no message to read, so the fixed fallback text is expected.
    EXPECT_EQ(Platform::Core::describe(std::make_exception_ptr(42)), "unknown error");
    EXPECT_EQ(Platform::Core::describe(nullptr), "no error");
    // SampleError overrides only description(), so what() has to take its text from there.
    EXPECT_STREQ(SampleError{}.what(), "sample failed");
}

TEST(Error, HoldsMatchesTheThrownType) {
    auto error = std::make_exception_ptr(SampleError{});
    EXPECT_TRUE(Platform::Core::holds<SampleError>(error));
    // A base class matches too, as in a catch clause.
    EXPECT_TRUE(Platform::Core::holds<Platform::Core::Error>(error));
    EXPECT_FALSE(Platform::Core::holds<std::runtime_error>(error));
    EXPECT_FALSE(Platform::Core::holds<SampleError>(nullptr));
}

} // namespace
