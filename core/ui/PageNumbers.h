#pragma once
// Page numbers of the main page control and tabs of the settings page control.
namespace Page {
enum : int {
    WaterParams = 0, Animals = 1, MyTasks = 2, Salting = 3, NutrientWizard = 4, NutrientReduce = 9,
    NutrientRaise = 10, NutrientReduceRecipe = 11, NutrientRaiseSalts = 12, NutrientCheck = 13,
    CamAssistant = 14, CamCorrect = 16, CamContinuous = 17, CamConsumption = 18,
    Convert = 26, Faq = 27, Info = 28, Settings = 30, SalinityAssistant = 31, WizardLanguage = 38,
    WizardTakeOver = 39, WizardUnits = 41, WizardEnd = 42, Count = 43
};
}
namespace SettingsTab {
enum : int { General = 0, Nimbo = 1, Backup = 2, Proxy = 3, Tanks = 4, Targets = 5, RefSolutions = 6, CamRecipes = 7,
             MySalts = 8, WebUpdate = 9, Count = 10 };
}
