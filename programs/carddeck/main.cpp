// carddeck: a deck of 52 cards, each held in three bit fields, printed as
// 26 rows of two cards.
#include <iomanip>
#include <iostream>

#include "console_host.hpp"

// The widths just hold face 0 to 12, suit 0 to 3 and color 0 or 1; higher bits would be lost.
struct BitCard {
    unsigned face : 4;
    unsigned suit : 2;
    unsigned color : 1;
};

// Needs room for 52 cards. Card 30 gets face 4, suit 2 and color 1.
void fillDeck(BitCard* const wDeck)
{
    for (int i = 0; i < 52; ++i) {
        wDeck[i].face = static_cast<unsigned>(i % 13) & 0xFu;
        wDeck[i].suit = static_cast<unsigned>(i / 13) & 0x3u;
        wDeck[i].color = static_cast<unsigned>(i / 26) & 0x1u;
    }
}

void deal(const BitCard* const wDeck)
{
    // k2 stays 26 ahead, up to 51, so both cards of a row share a face and their suits differ by
    // two.
    for (int k1 = 0, k2 = k1 + 26; k1 <= 25; ++k1, ++k2) {
        std::cout << "Card:" << std::setw(3) << unsigned{wDeck[k1].face} << "  Suit:" << std::setw(2)
                  << unsigned{wDeck[k1].suit} << "  Color:" << std::setw(2) << unsigned{wDeck[k1].color} << "   "
                  << "Card:" << std::setw(3) << unsigned{wDeck[k2].face} << "  Suit:" << std::setw(2)
                  << unsigned{wDeck[k2].suit} << "  Color:" << std::setw(2) << unsigned{wDeck[k2].color} << std::endl;
    }
}

int main()
{
    BitCard deck[52];

    // The array starts uninitialized, so filling must come before dealing.
    fillDeck(deck);
    deal(deck);
    std::cout << console::system("PAUSE") << std::endl;
    return 0;
}
