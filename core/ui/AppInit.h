#pragma once
class QApplication;

// The process-wide set-up that precedes every window: application names, format records,
// fonts. The program and the developer tools call it alike.
void InitApplication(QApplication& app);
