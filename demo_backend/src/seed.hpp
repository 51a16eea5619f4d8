#pragma once
#include "store.hpp"

namespace ovik {

// Fills the store from <data_dir>/{accounts,catalogue,questions}.json and registers the
// media below <data_dir>/res. Throws std::runtime_error naming the file and entry at fault.
void load_seed(Store& store, const fs::path& data_dir);

}  // namespace ovik
