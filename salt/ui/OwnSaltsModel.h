#pragma once
// The rules of the own-salt tab (settings tab 8), made with the window and kept apart from the
// tab's controls, which are made on the tab's first show. The own salts themselves live in the
// settings model; this holds what the tab shows of them: the own-salt list as its box holds it
// (the names, the item chosen, whether it opens), the editor's name and number fields, which of
// its buttons it offers, the count and the salt-factor line. It adds the tab's steps of the
// settings model and of the paint stage and the handlers the settings loader runs by name, so
// that they answer before the tab exists. The tab, once made, shows what this holds and hands
// its user's edits here.
//
// Each number field is held as its editor holds it: the exact value beside the value shown with
// the editor's decimals. A value put in whose shown value changes runs what an edit of the
// editor runs; one that shows as before is kept silently.
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

#include "core/ui/HeldValue.h"
#include "core/ui/PageContext.h"

class TUnitSettingsModel;

class TOwnSaltsModel : public QObject {
    Q_OBJECT
public:
    TOwnSaltsModel(TPageContext& ctx, const TUnitSettingsModel& units);

    // --- The editor's number fields -----------------------------------------------------------
    enum class TField { Ca, KH, Mg, SalFact, Count };
    // As an editor holds a value.
    using THeld = THeldValue;
    const THeld& held(TField f) const { return held_[index(f)]; }
    double linked(TField f) const { return HeldLinked(held_[index(f)]); }
    static int decimals(TField f);
    // The field's editor on the tab changed what it shows (the user typed or stepped, an edit
    // was refused back): now is what the editor holds and shows.
    void userEdit(TField f, const THeld& now);

    // --- What the tab shows -------------------------------------------------------------------
    // Which buttons the editor offers: none chosen yet (all four stand), "Save Changes" and
    // "Delete" for a salt shown, "Add" and "Abort" for a new one.
    enum class TButtons { Untouched, Showing, Adding };
    struct TShown {
        QStringList items;      // the own-salt list, as last filled
        int itemIndex = -1;     // its item chosen (-1 none)
        bool listEnabled = true;
        int count = 0;          // the count display
        bool limitShown = true; // the note that no more own salts fit
        bool addShown = true;   // the add picture
        bool editorShown = true;
        TButtons buttons = TButtons::Untouched;
        QString name;           // the name field
        QString factorText;     // the grams per litre the salt factor gives, as last painted
        bool factorWarning = false;
    };
    const TShown& shown() const { return shown_; }
    // The list's item chosen on the tab (by the user or set in code there); the name typed there.
    void userChoose(int itemIndex);
    void userName(const QString& name);

    // --- The handlers -------------------------------------------------------------------------
    void PaintMySaltDisplay();
    void PaintMysalt();
    void CBMysaltsChange() { PaintMysalt(); }
    void SEMySaltSalfactChange();
    void ImgAddMySaltsClick();
    void MySaltSave();
    void BtnMySaltsEditClick();
    void BTnMySaltsDeleteClick();
    void BtnMySaltsAbortClick();

Q_SIGNALS:
    // What the tab shows changed.
    void shownChanged();

private:
    static size_t index(TField f) { return static_cast<size_t>(f); }
    // Puts a value in as the tab shows a stored one.
    void put(TField f, double v);
    // The own-salt list refilled with the own salts' names, its item chosen as its box would:
    // the first when there is one, then index when it is an item, else none.
    void fillList(const QStringList& names, int index);
    void showCountControls();
    // The own salts changed: the salt lists show them.
    void ownSaltsChanged();
    void stored(int refusedRow);
    void changed() { Q_EMIT shownChanged(); }

    TPageContext& ctx_;
    std::array<THeld, static_cast<size_t>(TField::Count)> held_{};
    TShown shown_;
};
