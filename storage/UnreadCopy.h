#pragma once
// The copy of a file kept beside it before the lines that could not be read are dropped from it.
#include <QString>

// Copies the file to the first name beside it that is free: path + ".unread", then ".unread2",
// ".unread3" ... The copy's path; empty when none could be made.
QString KeepUnreadCopy(const QString& path);
