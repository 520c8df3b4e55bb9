#pragma once
// A folder the game's folder order does not name.
