// Holds the committed pictures to freshly drawn ones, pixel for pixel:
//   compare_pictures COMMITTED_FOLDER DRAWN_FOLDER [MADE_ELSEWHERE...]
// Every drawn picture must be committed with the same size and colours, and every committed
// picture must be drawn, except the files named as made by other means.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Three bytes a pixel, row after row without padding, so pixel (x, y) starts at 3 * (y * width +
// x). The search in difference relies on this.
struct Picture {
  unsigned width = 0;
  unsigned height = 0;
  std::vector<unsigned char> rgb;
};

std::optional<Picture> read_png(const fs::path& path, std::string& why) {
  png_image image{};
  // libpng checks the version, so it must be set before the read begins, on a structure that is
  // otherwise zero.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    why = image.message;
    return std::nullopt;
  }
  // Must come before PNG_IMAGE_SIZE, which works out the buffer size from the format. It also
  // makes libpng convert to plain RGB, so a palette file and a true-colour file with the same
  // colours compare as equal.
  image.format = PNG_FORMAT_RGB;
  Picture picture{image.width, image.height, std::vector<unsigned char>(PNG_IMAGE_SIZE(image))};
  // A row stride of 0 asks for tightly packed rows, and no colour map is needed for this format.
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    why = image.message;
    png_image_free(&image);
    return std::nullopt;
  }
  return picture;
}

// The PNG files under a folder, as paths relative to it.
std::set<std::string> pictures_in(const fs::path& folder) {
  // Relative paths with forward slashes let the names from the two folders be compared directly,
  // and the set gives the report a steady order.
  std::set<std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file() && entry.path().extension() == ".png")
      found.insert(fs::relative(entry.path(), folder).generic_string());
  return found;
}

// Empty when the two are the same picture, otherwise what differs.
std::string difference(const Picture& committed, const Picture& drawn) {
  // This has to come first: the loop below uses offsets from the committed picture to index the
  // drawn one, which is valid only when the sizes are equal.
  if (committed.width != drawn.width || committed.height != drawn.height)
    return "is " + std::to_string(committed.width) + "x" + std::to_string(committed.height) +
           ", drawn " + std::to_string(drawn.width) + "x" + std::to_string(drawn.height);
  std::size_t differing = 0;
  std::size_t first = 0;
  // The index moves by whole pixels, and i / 3 is the pixel's number. In a picture 640 wide, pixel
  // 1290 is reported as (10, 2).
  for (std::size_t i = 0; i < committed.rgb.size(); i += 3)
    if (!std::equal(&committed.rgb[i], &committed.rgb[i] + 3, &drawn.rgb[i]))
      if (differing++ == 0) first = i / 3;
  if (differing == 0) return "";
  return std::to_string(differing) + " pixels differ, the first at (" +
         std::to_string(first % committed.width) + ", " + std::to_string(first / committed.width) +
         ")";
}

// Returns 0 when everything agrees, 1 for any failure and 2 for too few arguments.
int run(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: compare_pictures COMMITTED_FOLDER DRAWN_FOLDER [MADE_ELSEWHERE...]\n");
    return 2;
  }
  const fs::path committed_folder = argv[1];
  const fs::path drawn_folder = argv[2];
  // Empty when only the two folders are given. The names must be written as pictures_in gives
  // them, relative to the folder.
  const std::set<std::string> elsewhere(argv + 3, argv + argc);
  const auto committed = pictures_in(committed_folder);
  const auto drawn = pictures_in(drawn_folder);

  int failures = 0;
  int matching = 0;
  // A drawn picture is compared even if it is also named as made elsewhere; that list only excuses
  // a picture from being drawn.
  for (const std::string& name : drawn) {
    if (!committed.contains(name)) {
      std::printf("FAIL %s: drawn but not committed\n", name.c_str());
      ++failures;
      continue;
    }
    std::string why;
    const auto old_picture = read_png(committed_folder / name, why);
    // The drawn file is read only if the committed one could be, so why keeps the message of the
    // first read that failed.
    const auto new_picture = old_picture ? read_png(drawn_folder / name, why) : std::nullopt;
    const std::string differs = new_picture ? difference(*old_picture, *new_picture) : why;
    if (differs.empty()) {
      ++matching;
    } else {
      std::printf("FAIL %s: %s\n", name.c_str(), differs.c_str());
      ++failures;
    }
  }
  for (const std::string& name : committed)
    if (!drawn.contains(name) && !elsewhere.contains(name)) {
      std::printf("FAIL %s: committed but no longer drawn\n", name.c_str());
      ++failures;
    }
  // Keeps the list of exceptions current: a misspelled name or a picture since removed is a
  // failure too.
  for (const std::string& name : elsewhere)
    if (!committed.contains(name)) {
      std::printf("FAIL %s: named as made elsewhere but not committed\n", name.c_str());
      ++failures;
    }
  // The second number counts every failure, including missing pictures and wrong names, not only
  // differing pixels.
  std::printf("%d pictures as drawn, %d differ (%zu made elsewhere)\n", matching, failures,
              elsewhere.size());
  if (failures)
    std::printf("If the change is meant, draw them again: render_screens %s\n",
                committed_folder.c_str());
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) { return run(argc, argv); }
