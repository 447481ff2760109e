#pragma once
// The program's own pictures, drawn in code so that they stay crisp and consistent: the
// background of the main menu, the menu icons, the language flags, the back controls, the tank
// chooser and the status pictures.
#include <QPixmap>
#include <QString>

namespace Artwork {

constexpr int kBackgroundWidth = 738;
constexpr int kBackgroundHeight = 554;

QPixmap Background();

enum class MenuIcon { Documentation, Animals, Calendar, Salting, Nutrients, CaAlkMg, Conversions, Faq };
QPixmap Menu(MenuIcon icon, int size = 40);

// Flags of the seven languages, 1 German .. 7 Italian.
QPixmap Flag(int language, int width = 26, int height = 15);

enum class Arrow { ToMenu, Previous, RingLeft, RingRight, BackToOrigin };
QPixmap BackControl(Arrow kind, int size = 32);

QPixmap MenuMoreButton(int size = 32);
QPixmap LanguageMarker();
QPixmap Tank(bool withChanger, int size = 44);
enum class Status { Connected, NoConnection, NimboOnline, NimboOffline };
QPixmap StatusPicture(Status status, int size = 22);
QPixmap Logo(int size = 96);

// The small pictures of tool buttons and edits: add a record, charts, full screen, the filter's
// magnifier and its clear mark, print.
enum class ToolIcon { Add, Chart, FullScreen, Filter, ClearFilter, Print };
QPixmap Tool(ToolIcon icon, int size = 24);

} // namespace Artwork
