# The walk both cross checks play (sourced): the main menu and the level map, then every level
# in turn through the levels' next buttons, a screenshot of each. Prints the script's lines up
# to the last level's screenshot; the caller adds how it ends.
level_walk() {
  local n
  echo "after MainMenu +1.5 shot mainmenu.png"
  echo "+0.1 tap playBtn"
  echo "after GamePlaySceneSelection +3.5 shot selection.png"
  echo "+0.1 tap bg/Button_0"
  for n in 1 2 3 4 5 6 7 8 9 10; do
    echo "+3 shot level$n.png"
    if [ "$n" = 1 ]; then echo "+0.5 tap next_btn"; elif [ "$n" != 10 ]; then echo "+0.5 tap next"; fi
  done
}
