#pragma once
// The sessions of the composer's golden images; composer_window_test.sh does the same with its
// keys in a real window.
//   mainScreenSession   a first start that played two buffers and was stopped with Space,
//                       after the refresh tick has caught up (main_screen.png)
//   aboutSession        then Help > About reached with the keyboard (about.png): F10 opens
//                       File, Right opens New's menu, Right moves to Edit, Right to Tools and
//                       Right to Help, whose first item is Help; Down moves to About, Return chooses it
inline constexpr const char* mainScreenSession = "play 2\nkey space\nadvance 50\n";
inline constexpr const char* aboutSession =
    "play 2\nkey space\nadvance 50\nkey F10\nkey Right\nkey Right\nkey Right\nkey Right\nkey Down\nkey Return\n";
