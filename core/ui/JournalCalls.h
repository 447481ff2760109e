#pragma once
// What the journal page (page 0) and its entry form ask of each other; the page context hands
// each out (TPageHost::journal, TPageHost::entryForm), made on the first call.

// The journal of measurements.
class IJournal {
public:
    virtual ~IJournal() = default;
    // The record a new entry starts from: the grid's selected row, or its first data row when no
    // data row is selected; 0 when the grid shows none.
    virtual int StartRecordOfNewEntry() const = 0;
    // The measurements the grid shows.
    virtual int ShownMeasurementCount() const = 0;
};

// The entry form of a measurement.
class IEntryForm {
public:
    virtual ~IEntryForm() = default;
    // A new entry from the grid's selected record or the defaults; nothing without a tank.
    virtual void AddNewWP() = 0;
    // The edit of the grid's remembered selection (one row only).
    virtual void EditWPClick(int recordIndex, int selectedRows) = 0;
    // The edit of one record.
    virtual void EditRecord(int recordIndex) = 0;
};
