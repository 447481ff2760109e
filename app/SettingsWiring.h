#pragma once
// Connects the settings file to the main window: its start-up and shutdown calls, the folders
// and the values the main window keeps itself.
class TForm1;
class TSettingsFile;

// Points TForm1::Services.LoadIniFile and SaveIniFile at the settings file, which lives as long
// as the window.
void WireSettingsFile(TForm1& form);
// The settings file of a wired window; nullptr before WireSettingsFile.
TSettingsFile* SettingsFileOf(TForm1& form);
