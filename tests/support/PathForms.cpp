/*
 * Makes a link beside the folder, a subfolder and two links to the input, then returns names that
 * reach the input directly or through them; what already exists is kept and reused.
 */
#include "support/PathForms.h"

#include <filesystem>

namespace fs = std::filesystem;

std::vector<PathForm> inputReachingNames(
    const std::string& folder, const std::string& direct, const std::string& input,
    const std::function<std::string(const std::string&)>& derive) {
  const std::string link = folder + "-link";
  if (!fs::exists(link)) fs::create_directory_symlink(folder, link);
  // The system walks into sub before going back up, so sub has to exist.
  fs::create_directories(folder + "/sub");
  const std::string extension = fs::path(direct).extension().string();
  const std::string symbolic = folder + "/symbolic" + extension;
  const std::string hard = folder + "/hard" + extension;
  // The link stands at the derived name, since the save writes there and not to the name typed.
  if (!fs::exists(derive(symbolic))) fs::create_symlink(input, derive(symbolic));
  if (!fs::exists(derive(hard))) fs::create_hard_link(input, derive(hard));
  return {{"direct", folder + "/" + direct},
          {"link to the folder", link + "/" + direct},
          {"sub/..", folder + "/sub/../" + direct},
          {"doubled slash", folder + "//" + direct},
          {"dot slash", folder + "/./" + direct},
          {"link to the file", symbolic},
          {"hard link", hard}};
}
