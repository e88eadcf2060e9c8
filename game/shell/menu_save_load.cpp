/*
 * Passes the save and restore buttons to the current cloud component, looked up afresh at each
 * press.
 */
#include "game/shell/menu_save_load.h"

#include "game/shell/zekro_cloud_saving.h"

void MenuSaveLoad::SaveToTheCloud() {
    if (Zekro_CloudSaving* cloud = Zekro_CloudSaving::instance.Get()) cloud->SaveDataToCloud();
}

void MenuSaveLoad::RestoreFromTheCloud() {
    if (Zekro_CloudSaving* cloud = Zekro_CloudSaving::instance.Get()) cloud->ReadDataFromCloud();
}
