# Generates the sample proxy's media files with the system's image, video and PostScript tools.
# Run as: cmake -DOUT=<dir> -DCONVERT=<convert> -DFFMPEG=<ffmpeg> -DGS=<gs> -DPS2PDF=<ps2pdf>
#               -DSOURCE_DIR=<this folder> -DSTAMP=<file> -P generate_media.cmake
# Names and sizes here must match the kind table in sampledata/samplemedia.cpp; the sample proxy test
# decodes every served picture and compares it with the posts' w/h/tn_w/tn_h.

foreach(var OUT CONVERT FFMPEG GS PS2PDF SOURCE_DIR STAMP)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "generate_media.cmake needs -D${var}=...")
    endif()
endforeach()

file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT}/flags)

function(run)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY ${OUT} RESULT_VARIABLE status ERROR_VARIABLE errors)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "media generation failed (${status}): ${ARGN}\n${errors}")
    endif()
endfunction()

# Dates in PNG chunks and encoder tags would change the files (and their md5) on every build.
set(png_stable -define png:exclude-chunks=date,time +set date:create +set date:modify)
set(av_stable -fflags +bitexact -flags:v +bitexact -flags:a +bitexact -map_metadata -1)

# Pictures and their 4chan-style "s.jpg" thumbnails, one ImageMagick run each (its start-up dominates).
run(${CONVERT} -size 800x600 "gradient:#1d3557-#a8dadc"
    -fill "#f4d35e" -draw "circle 620,140 620,200"
    -fill "#2a9d8f" -draw "polygon 0,600 0,420 220,300 420,430 600,330 800,450 800,600"
    -fill "#264653" -draw "polygon 0,600 0,500 300,420 560,520 800,480 800,600"
    -quality 85 -write photo-landscape.jpg -resize 250x188! -strip -quality 80 photo-landscape-s.jpg)
run(${CONVERT} -size 600x800 "gradient:#ffb4a2-#6d597a"
    -fill "#fefae0" -draw "circle 300,260 300,360"
    -fill "#3d405b" -draw "rectangle 120,560 480,800"
    -fill "#81b29a" -draw "rectangle 170,600 230,680" -draw "rectangle 370,600 430,680"
    -quality 85 -write photo-portrait.jpg -resize 188x250! -strip -quality 80 photo-portrait-s.jpg)
run(${CONVERT} -seed 1157 -size 1280x720 "plasma:#264653-#e9c46a" -blur 0x2
    -quality 85 -write photo-wide.jpg -resize 250x141! -strip -quality 80 photo-wide-s.jpg)
run(${CONVERT} -size 640x480 xc:none
    -fill "#e76f51c0" -draw "circle 250,240 250,90"
    -fill "#2a9d8fc0" -draw "circle 390,240 390,90"
    -fill "#264653" -draw "rectangle 40,420 600,440"
    -depth 8 ${png_stable} -write picture.png
    -background white -flatten -resize 250x188! -strip -quality 80 picture-s.jpg)

# An animated GIF: a ball crossing the frame in eight steps. ImageMagick's GIF writer costs ~0.4 s per
# file here, so ImageMagick draws PNG frames and ffmpeg encodes every GIF.
set(frames)
foreach(step RANGE 0 7)
    math(EXPR x "30 + ${step} * 37")
    math(EXPR edge "${x} + 24")
    list(APPEND frames "(" -size 320x240 "xc:#14213d" -fill "#fca311" -draw "circle ${x},120 ${edge},120"
         -write frame-${step}.png +delete ")")
endforeach()
run(${CONVERT} ${frames} frame-0.png -resize 250x188! -strip -quality 80 animation-s.jpg)
# A filter script: CMake would split the filter graph at its semicolons.
file(WRITE ${OUT}/palette.filter "split[a][b];[a]palettegen=reserve_transparent=0[p];[b][p]paletteuse")
set(palette -filter_script:v palette.filter)
run(${FFMPEG} -v error -y -framerate 8 -i frame-%d.png ${palette} -loop 0 ${av_stable} animation.gif)
file(GLOB frame_files ${OUT}/frame-*.png)
file(REMOVE ${frame_files})

# Two-second clips with a tone: VP9 + Opus in WebM, H.264 + AAC in MP4.
run(${FFMPEG} -v error -y -f lavfi -i testsrc2=size=640x360:rate=24:duration=2
    -f lavfi -i sine=frequency=440:duration=2
    -c:v libvpx-vp9 -pix_fmt yuv420p -b:v 250k -deadline realtime -cpu-used 8
    -c:a libopus -b:a 48k ${av_stable} clip.webm)
run(${FFMPEG} -v error -y -f lavfi -i testsrc2=size=640x360:rate=24:duration=2
    -f lavfi -i sine=frequency=660:duration=2
    -c:v libx264 -preset ultrafast -crf 30 -pix_fmt yuv420p
    -c:a aac -b:a 64k -movflags +faststart ${av_stable} clip.mp4)
run(${FFMPEG} -v error -y -ss 1 -i clip.mp4 -frames:v 1 -vf scale=250:141 ${av_stable} clip-s.jpg)
run(${FFMPEG} -v error -y -ss 1 -i clip.mp4 -frames:v 1 -vf scale=320:180 ${av_stable} youtube-mqdefault.jpg)

# A two-page PDF (ImageMagick may not write PDFs on Debian) and its first page as thumbnail.
run(${PS2PDF} -dOmitID -dOmitInfoDate -dOmitXMP ${SOURCE_DIR}/document.ps document.pdf)
run(${GS} -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -dFirstPage=1 -dLastPage=1
    -sOutputFile=document-page.png document.pdf)
run(${CONVERT} document-page.png -resize 177x250! -strip -quality 80 document-s.jpg)
file(REMOVE ${OUT}/document-page.png)

# Country flags (16x11) for the countries the sample posts use.
set(flag_us -fill "#b22234" -draw "rectangle 0,0 15,10" -fill white -draw "rectangle 0,2 15,3" -draw "rectangle 0,6 15,7"
    -fill "#3c3b6e" -draw "rectangle 0,0 6,5")
set(flag_gb -fill "#012169" -draw "rectangle 0,0 15,10" -fill white -draw "rectangle 6,0 9,10" -draw "rectangle 0,4 15,6"
    -fill "#c8102e" -draw "rectangle 7,0 8,10" -draw "rectangle 0,5 15,5")
set(flag_ca -fill "#d80621" -draw "rectangle 0,0 15,10" -fill white -draw "rectangle 4,0 11,10"
    -fill "#d80621" -draw "rectangle 7,3 8,8")
set(flag_de -fill black -draw "rectangle 0,0 15,3" -fill "#dd0000" -draw "rectangle 0,4 15,7"
    -fill "#ffce00" -draw "rectangle 0,8 15,10")
set(flag_fr -fill "#002395" -draw "rectangle 0,0 4,10" -fill white -draw "rectangle 5,0 10,10"
    -fill "#ed2939" -draw "rectangle 11,0 15,10")
set(flag_jp -fill white -draw "rectangle 0,0 15,10" -fill "#bc002d" -draw "circle 7,5 7,8")
set(flag_br -fill "#009c3b" -draw "rectangle 0,0 15,10" -fill "#ffdf00" -draw "polygon 8,1 15,5 8,9 1,5"
    -fill "#002776" -draw "circle 8,5 8,7")
set(flag_fi -fill white -draw "rectangle 0,0 15,10" -fill "#003580" -draw "rectangle 4,0 6,10" -draw "rectangle 0,4 15,6")
set(flag_pl -fill white -draw "rectangle 0,0 15,5" -fill "#dc143c" -draw "rectangle 0,6 15,10")
set(flag_au -fill "#00008b" -draw "rectangle 0,0 15,10" -fill white -draw "point 11,2" -draw "point 13,5"
    -draw "point 11,8" -draw "point 9,5" -draw "rectangle 2,2 4,3")
set(flag_args)
set(gif_args)
set(index 0)
foreach(code us gb ca de fr jp br fi pl au)
    list(APPEND flag_args "(" -size 16x11 xc:white ${flag_${code}} -write flags/${code}.png +delete ")")
    list(APPEND gif_args -i flags/${code}.png)
endforeach()
foreach(code us gb ca de fr jp br fi pl au)
    list(APPEND gif_args -map ${index} ${palette} ${av_stable} flags/${code}.gif)
    math(EXPR index "${index} + 1")
endforeach()
run(${CONVERT} ${flag_args} -size 1x1 xc:none null:)
run(${FFMPEG} -v error -y ${gif_args})
file(GLOB flag_pngs ${OUT}/flags/*.png)
file(REMOVE ${flag_pngs} ${OUT}/palette.filter)

file(WRITE ${STAMP} "sample media generated\n")
