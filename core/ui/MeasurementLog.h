#pragma once
// The current tank's measurement log as the entry form adds to it (journal/ui/TFormWPEdit.h): made
// with the window, so that what shows the latest measured values follows it whether the journal's
// pages are made or not.
#include <QObject>

class TMeasurementLog : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // The entry form saved a measurement of the current tank (new or edited), and the log is
    // painted anew: what shows the latest measured values takes them again.
    void measurementSaved();
};
