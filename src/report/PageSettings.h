#pragma once

// How the pages of one Print step are laid out, in printer device units.
struct PageSettings {
    int LeftMargin = 100;
    int TopMargin = 100;
    int RightMargin = 100;
    int BottomMargin = 50;
    int HeadingHeight = 50;
    int FooterHeight = 50;
    bool Headings = true;
    bool Footers = true;
};

// The list reports head a page with the date and page number only; the contents report puts
// the file name first.
enum class HeadingLayout {
    List,
    Contents
};
