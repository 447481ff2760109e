#pragma once
// The program's own pictures, drawn in code so that they stay crisp and consistent: the
// background of the main menu (drawn when the program is built), the menu icons, the language
// flags, the back controls, the tank chooser and the status pictures.
#include <QImage>
#include <QPixmap>
#include <QString>

namespace Artwork {

constexpr int kBackgroundWidth = 738;
constexpr int kBackgroundHeight = 554;

enum class MenuIcon { Documentation, Animals, Calendar, Salting, Nutrients, CaAlkMg, Conversions, Faq };
constexpr int kMenuIconCount = 8;
QPixmap Menu(MenuIcon icon, int size = 40);

// The pictures of the start, drawn when the program is built (scripts/artwork_gen.cpp) by the
// functions of this file: each image reads the pixels compiled into the program, without a
// copy. The splash picture is a part of the background with the large logo and the program's
// name; the main menu's icons are Menu() at kMainMenuIconSize; the large logo (the first-start
// wizard) is Logo() at kLargeLogoSize.
constexpr int kMainMenuIconSize = 34;
constexpr int kLargeLogoSize = 128;
QImage BackgroundImage();
QImage SplashImage();
QImage MainMenuIcon(MenuIcon icon);
QImage LargeLogo();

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
// The small signs of the settings and dosing pages: a lock (cannot be edited), a crossed-out eye
// (not shown), a warning triangle, an information disc, a changed-value mark, a right arrow and
// the "choose another" mark of a picture that opens a chooser.
enum class Sign { Locked, Hidden, Warning, Info, Changed, Arrow, Choose };
QPixmap SignPicture(Sign sign, int size = 22);

// The small pictures of tool buttons and edits: add a record, charts, full screen, the filter's
// magnifier and its clear mark, print.
enum class ToolIcon { Add, Chart, FullScreen, Filter, ClearFilter, Print };
QPixmap Tool(ToolIcon icon, int size = 24);

} // namespace Artwork
