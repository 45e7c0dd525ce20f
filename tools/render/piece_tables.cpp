// Writes the "How the pieces attack" text, from the one table of piece pictures, as the README,
// the manual page and the browser page carry it: piece_tables markdown|man|html.
#include <cstdio>
#include <string>
#include <string_view>

#include "board/board.hpp"
#include "piece_pictures.hpp"

namespace kerval {
namespace {

// What every format says before the tables.
constexpr std::string_view marks_explained =
    "Each picture shows one figure alone on the empty board of its game, drawn by the game "
    "itself with its own counting: every square that the figure attacks has a yellow patch "
    "with its count, 1, and every other square shows 0. In a puzzle the counts of all hidden "
    "pieces add up on each square.";
constexpr std::string_view own_square_explained =
    "A piece never attacks its own square, so the count on a hidden piece's own square is the "
    "number of other hidden pieces that attack it: 0 there means no other piece reaches it.";
constexpr std::string_view nothing_blocks =
    "Nothing blocks: a line runs on through every piece to the edge of the board, a piece "
    "beside a Xiangqi Horse does not hinder its leap, and a piece on the point between does "
    "not stop an Elephant.";

std::string html_escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Roff text: backslashes and hyphens escaped, and no line may start as a request.
std::string roff_escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
  return out;
}

void print(const std::string& text) { std::fputs(text.c_str(), stdout); }

void write_markdown() {
  print(std::string(marks_explained) + " " + std::string(own_square_explained) + " " +
        std::string(nothing_blocks) + "\n");
  for (Variant variant : all_variants) {
    print("\n### " + std::string(game_name(variant)) + "\n\n");
    print("| Figure | Icon | Name | Picture | How it attacks |\n|---|---|---|---|---|\n");
    for (const PiecePicture& p : piece_pictures()) {
      if (p.variant != variant) continue;
      const std::string name(figure_of(p).piece);
      print("| " + std::to_string(p.figure) + " | ![" + name + " icon](docs/" + icon_file(p) +
            ") | " + name + " | ![" + picture_alt(p) + "](docs/" + picture_file(p) + ") | " +
            std::string(p.rule) + " |\n");
    }
  }
  print("\n");  // the table ends before the marker that follows it
}

void write_man() {
  // No pictures here: only what the counts mean, then the rules.
  print(".SH PIECES\n" + roff_escaped(own_square_explained) + "\n" + roff_escaped(nothing_blocks) +
        "\n");
  for (Variant variant : all_variants) {
    print(".SS " + std::string(game_name(variant)) + "\n");
    for (const PiecePicture& p : piece_pictures()) {
      if (p.variant != variant) continue;
      print(".TP 12\n.B \"" + std::to_string(p.figure) + " " + std::string(figure_of(p).piece) +
            "\"\n" + roff_escaped(p.rule) + "\n");
    }
  }
}

void write_html() {
  print("<p>" + html_escaped(marks_explained) + "</p>\n<p>" + html_escaped(own_square_explained) +
        "</p>\n<p>" + html_escaped(nothing_blocks) + "</p>\n");
  for (Variant variant : all_variants) {
    const std::string game(game_name(variant));
    // The frame scrolls a table wider than a narrow page inside itself, and takes the focus so
    // that the keyboard scrolls it too. The rows' texts are translated in the game's context,
    // where the catalogues name its pieces (web/page_texts.py).
    print("<h4>" + game + "</h4>\n<div class=\"table-frame\" role=\"region\" tabindex=\"0\" " +
          "aria-label=\"The " + game + " figures\">\n<table>\n<caption>The " + game +
          " figures</caption>\n<thead><tr><th scope=\"col\">Figure</th><th scope=\"col\">Icon"
          "</th><th scope=\"col\">Name</th><th scope=\"col\">Picture</th><th scope=\"col\">How "
          "it attacks</th></tr></thead>\n<tbody data-l10n-context=\"" +
          game + "\">\n");
    for (const PiecePicture& p : piece_pictures()) {
      if (p.variant != variant) continue;
      const std::string name(figure_of(p).piece);
      // The pictures load when the panel opens, not with the page.
      print("<tr><td>" + std::to_string(p.figure) + "</td><td><img loading=\"lazy\" src=\"" +
            icon_file(p) + "\" alt=\"" + name + " icon\"></td><th scope=\"row\">" + name +
            "</th><td><img loading=\"lazy\" src=\"" + picture_file(p) + "\" alt=\"" +
            html_escaped(picture_alt(p)) + "\"></td><td>" + html_escaped(p.rule) + "</td></tr>\n");
    }
    print("</tbody>\n</table>\n</div>\n");
  }
}

int run(int argc, char** argv) {
  const std::string_view format = argc == 2 ? argv[1] : "";
  if (format == "markdown")
    write_markdown();
  else if (format == "man")
    write_man();
  else if (format == "html")
    write_html();
  else {
    std::fprintf(stderr, "usage: piece_tables markdown|man|html\n");
    return 2;
  }
  return 0;
}

}  // namespace
}  // namespace kerval

int main(int argc, char** argv) { return kerval::run(argc, argv); }
