#pragma once

#include "builtin.h"
#include "filecoding.h"

#include <QFile>
#include <QTest>

#include <functional>
#include <variant>

// Files of the tests of survey files: written and read whole, and coded as `code` codes them.

inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads, then codes with the built-in ranking; the error of either, or the summary.
inline std::variant<jsic::FileCodingSummary, jsic::FileFault>
codeFile(const QString &path, const jsic::FileCodingOptions &options,
         const std::function<bool(int, int)> &progress = {})
{
    auto read = jsic::readSurveyFile(path, options);
    if (const jsic::FileFault *fault = std::get_if<jsic::FileFault>(&read))
        return *fault;
    return jsic::codeSurveyFile(std::get<jsic::SurveyFile>(read), jsic::builtInSuggester(), options, progress);
}
