// The SQL driver plugins need an application object; it lives for the whole test
// run and goes before the process's static objects do.

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AppEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { m_app = std::make_unique<QCoreApplication>(m_argc, m_argv); }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_name[16] = "stellbase_tests";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QCoreApplication> m_app;
};

// gtest owns the environment.
const ::testing::Environment* const g_app = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
