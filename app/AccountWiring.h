#pragma once
// Joins the account of the sync service to the main window: the account becomes the window's sync
// services, the account service paints the connection state on the main menu (and on settings
// tab 1, made on its first show), and the start-up's service stage, the update tab's password
// label, the tank merge and the journal pages reach it.
class TForm1;

// Makes the account and its service; called once, while the window makes its pages.
void WireAccount(TForm1& form);
