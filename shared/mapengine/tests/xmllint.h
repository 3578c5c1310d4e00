#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <gtest/gtest.h>

// Checks a written document against a schema kept beside the tests, with
// libxml2's xmllint as the independent judge.
inline void expectValidAgainstSchema(const QString& document, const QString& schema)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (xmllint.isEmpty())
        GTEST_SKIP() << "xmllint (libxml2-utils) is not installed";
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(xmllint,
                  {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, document});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAll().constData();
}
