// shared set-up of the creature tests
