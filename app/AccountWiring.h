#pragma once
// Joins the account of the sync service to the main window: the account becomes the window's sync
// services, its settings tab paints the connection state on the tab and on the main menu, and the
// start-up's service stage, the update tab's password label, the tank merge and the journal pages
// reach it.
class TForm1;

// Makes the account and its tab (settings tab 1); called once, while the window makes its pages.
void WireAccount(TForm1& form);
