// The in-play interface: each local player's HUD, bars over bosses and
// creatures, the panels of usable objects, toasts and speech.
