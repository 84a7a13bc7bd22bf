#include "state/Helper.h"

#include "state/Const.h"

#include <engine/error.h>
#include <engine/log.h>
#include <engine/prefs.h>
#include <engine/resources.h>
#include <engine/template.h>
#include <engine/ui/layout.h>
#include <engine/world.h>

#include <cmath>
#include <memory>

engine::Object& Helper::InstantiatePrefab(const std::string& prefabPath, const std::string& name) {
    engine::Resources* resources = engine::Resources::current();
    // Whatever kind of asset is stored there; only a template can be instantiated.
    const std::shared_ptr<engine::Template> prefab =
        std::dynamic_pointer_cast<engine::Template>(resources ? resources->load(prefabPath) : nullptr);
    if (!prefab)
        throw engine::Error("no object template at \"" + prefabPath + "\"");
    engine::Object& object = engine::instantiate(*prefab, engine::Vec2{0.0f, 0.0f});
    object.set_name(name);
    return object;
}

void Helper::ShowRateUs() {
    engine::log::write("ShowRateUs");
    if (engine::prefs::get_int(Const::KEY_ALREADY_RATE_US) != 0)
        return;
    // Wraps instead of overflowing when a stored count is already at the top of the range.
    const int count =
        static_cast<int>(static_cast<unsigned>(engine::prefs::get_int(Const::KEY_RATE_US_COUNT)) + 1u);
    engine::prefs::set_int(Const::KEY_RATE_US_COUNT, count);
    engine::log::write("Rate us count" + std::to_string(count));
    if (count != 0 && count % 20 == 0)
        InstantiatePrefab(Const::PREFAB_PATH_UI_RATE_US, Const::PREFAB_NAME_UI_RATE_US);
}

float Helper::ContentHeight(int itemCount, const engine::GridLayout& grid) {
    // A grid without columns would divide by zero; it lays its cells out in one column.
    const int columns = grid.constraint_count < 1 ? 1 : grid.constraint_count;
    const int rows = static_cast<int>(std::ceil(static_cast<float>(itemCount) / static_cast<float>(columns)));
    // Two single-precision products and their sum, each rounded on its own: the app is built with
    // -ffp-contract=off so the compiler does not fuse them into one multiply-add.
    const float cells = grid.cell_size.y * static_cast<float>(rows);
    const float gaps = grid.spacing.y * static_cast<float>(rows - 1);
    return cells + gaps;
}
