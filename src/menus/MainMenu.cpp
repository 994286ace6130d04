#include "menus/MainMenu.h"

#include "app/Screen.h"

engine::Ref<MainMenu> MainMenu::create() { return createScreen<MainMenu>("MainMenu"); }

engine::Ref<engine::Scene> MainMenu::createScene() { return wrapInScene(create(), true); }

bool MainMenu::init() { return true; }
