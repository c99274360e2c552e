#!/usr/bin/python3
"""Writes the ten language files of the settings application (UTF-16LE with a
byte-order mark, CR LF line ends) into language/. The files are committed."""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "language"))

FILES = ["English", "Chinesesimplified", "ChineseTranditional", "Japanese", "German",
         "French", "Korean", "Russian", "Spanish", "Italian"]

# section -> key -> texts in the order of FILES.
T = {
"main_window": {
 "title": ["Tablet Settings", "数位板设置", "繪圖板設定", "タブレット設定", "Tablett-Einstellungen", "Réglages de la tablette", "태블릿 설정", "Настройки планшета", "Ajustes de la tableta", "Impostazioni tavoletta"],
 "pen_label": ["Pen", "笔", "筆", "ペン", "Stift", "Stylet", "펜", "Перо", "Lápiz", "Penna"],
 "map_label": ["Mapping", "映射", "對應", "マッピング", "Zuordnung", "Mappage", "매핑", "Область", "Asignación", "Mappatura"],
 "function_label": ["Keys", "按键", "按鍵", "キー", "Tasten", "Touches", "키", "Клавиши", "Teclas", "Tasti"],
 "about_label": ["About", "关于", "關於", "情報", "Info", "À propos", "정보", "О программе", "Acerca de", "Informazioni"],
 "connected": ["Tablet connected", "数位板已连接", "繪圖板已連接", "タブレットが接続されています", "Tablett verbunden", "Tablette connectée", "태블릿이 연결됨", "Планшет подключён", "Tableta conectada", "Tavoletta collegata"],
 "disconnected": ["No tablet connected", "未连接数位板", "未連接繪圖板", "タブレットが接続されていません", "Kein Tablett verbunden", "Aucune tablette connectée", "연결된 태블릿 없음", "Планшет не подключён", "Ninguna tableta conectada", "Nessuna tavoletta collegata"],
 "setdefault": ["Default", "恢复默认", "恢復預設", "既定値に戻す", "Standard", "Par défaut", "기본값", "По умолчанию", "Predeterminado", "Predefinito"],
 "cancel": ["Cancel", "取消", "取消", "キャンセル", "Abbrechen", "Annuler", "취소", "Отмена", "Cancelar", "Annulla"],
 "ok": ["OK", "确定", "確定", "OK", "OK", "OK", "확인", "ОК", "Aceptar", "OK"],
},
"pen_window": {
 "current_pressue": ["Current pressure", "当前压力", "目前壓力", "現在の筆圧", "Aktueller Druck", "Pression actuelle", "현재 압력", "Текущее давление", "Presión actual", "Pressione attuale"],
 "tip_pressure": ["Tip pressure", "笔尖压感", "筆尖壓感", "ペン先の筆圧", "Spitzendruck", "Pression de la pointe", "펜촉 압력", "Нажим наконечника", "Presión de la punta", "Pressione della punta"],
 "input": ["Input", "输入", "輸入", "入力", "Eingabe", "Entrée", "입력", "Вход", "Entrada", "Ingresso"],
 "output": ["Output", "输出", "輸出", "出力", "Ausgabe", "Sortie", "출력", "Выход", "Salida", "Uscita"],
},
"map_window": {
 "tablet_mode": ["Tablet mode", "数位板模式", "繪圖板模式", "タブレットモード", "Tablettmodus", "Mode de la tablette", "태블릿 모드", "Режим планшета", "Modo de la tableta", "Modalità tavoletta"],
 "pen": ["Pen", "笔模式", "筆模式", "ペン", "Stift", "Stylet", "펜", "Перо", "Lápiz", "Penna"],
 "mouse": ["Mouse", "鼠标模式", "滑鼠模式", "マウス", "Maus", "Souris", "마우스", "Мышь", "Ratón", "Mouse"],
 "mouse_rate": ["Mouse speed", "鼠标速度", "滑鼠速度", "マウスの速度", "Mausgeschwindigkeit", "Vitesse de la souris", "마우스 속도", "Скорость мыши", "Velocidad del ratón", "Velocità del mouse"],
 "slow": ["Slow", "慢", "慢", "遅い", "Langsam", "Lente", "느림", "Ниже", "Lenta", "Lenta"],
 "fast": ["Fast", "快", "快", "速い", "Schnell", "Rapide", "빠름", "Выше", "Rápida", "Veloce"],
 "screen_map": ["Screen area", "屏幕映射", "螢幕對應", "画面の範囲", "Bildschirmbereich", "Zone de l'écran", "화면 영역", "Область экрана", "Área de pantalla", "Area dello schermo"],
 "workarea_set": ["Tablet area", "工作区域", "工作區域", "タブレットの範囲", "Tablettbereich", "Zone de la tablette", "태블릿 영역", "Рабочая область", "Área de la tableta", "Area della tavoletta"],
 "right_hand": ["Right hand", "右手", "右手", "右手", "Rechtshänder", "Droitier", "오른손", "Правая рука", "Diestro", "Destrorso"],
 "left_hand": ["Left hand", "左手", "左手", "左手", "Linkshänder", "Gaucher", "왼손", "Левая рука", "Zurdo", "Mancino"],
 "enable_tabletpc": ["Use Windows Ink", "启用 Windows Ink", "啟用 Windows Ink", "Windows Ink を使う", "Windows Ink verwenden", "Utiliser Windows Ink", "Windows Ink 사용", "Использовать Windows Ink", "Usar Windows Ink", "Usa Windows Ink"],
 "rotate": ["Rotation", "屏幕旋转", "螢幕旋轉", "画面の回転", "Drehung", "Rotation", "회전", "Поворот", "Rotación", "Rotazione"],
 "Calibrated": ["Calibration", "校准", "校準", "キャリブレーション", "Kalibrierung", "Calibrage", "보정", "Калибровка", "Calibración", "Calibrazione"],
 "StartCalibrate": ["Calibrate", "开始校准", "開始校準", "キャリブレーション開始", "Kalibrieren", "Calibrer", "보정 시작", "Калибровать", "Calibrar", "Calibra"],
 "monitorSetting": ["Display settings", "显示器设置", "顯示器設定", "ディスプレイ設定", "Bildschirmeinstellungen", "Réglages de l'écran", "디스플레이 설정", "Настройки дисплея", "Ajustes de pantalla", "Impostazioni display"],
 "setting": ["Settings...", "设置...", "設定...", "設定...", "Einstellungen...", "Réglages...", "설정...", "Настроить...", "Ajustes...", "Impostazioni..."],
 "Display": ["Display", "显示器", "顯示器", "ディスプレイ", "Bildschirm", "Écran", "디스플레이", "Дисплей", "Pantalla", "Schermo"],
 "monitorsetting_error": ["The pen display's monitor was not found.", "未找到数位屏的显示器。", "找不到繪圖螢幕的顯示器。", "液晶タブレットのモニターが見つかりません。", "Der Bildschirm des Stiftdisplays wurde nicht gefunden.", "L'écran de la tablette graphique est introuvable.", "펜 디스플레이의 모니터를 찾을 수 없습니다.", "Монитор интерактивного дисплея не найден.", "No se encontró el monitor de la pantalla interactiva.", "Monitor del display interattivo non trovato."],
 "calibration_error": ["Map the pen display to its own screen before calibrating.", "校准前请将数位屏映射到其自身的屏幕。", "校準前請將繪圖螢幕對應到其自身的螢幕。", "キャリブレーションの前に液晶タブレットを自身の画面に割り当ててください。", "Ordnen Sie das Stiftdisplay vor dem Kalibrieren seinem eigenen Bildschirm zu.", "Associez l'écran interactif à son propre écran avant le calibrage.", "보정하기 전에 펜 디스플레이를 자체 화면에 매핑하세요.", "Перед калибровкой сопоставьте дисплей с его собственным экраном.", "Asigne la pantalla interactiva a su propia pantalla antes de calibrar.", "Prima di calibrare, associa il display interattivo al suo schermo."],
 "error": ["Error", "错误", "錯誤", "エラー", "Fehler", "Erreur", "오류", "Ошибка", "Error", "Errore"],
},
"function_window": {
 "tab_hotkey": ["Express keys", "快捷键", "快捷鍵", "エクスプレスキー", "Expresstasten", "Touches express", "단축키", "Экспресс-клавиши", "Teclas rápidas", "Tasti rapidi"],
 "tab_softkey": ["Soft keys", "软按键", "軟按鍵", "ソフトキー", "Softkeys", "Touches virtuelles", "소프트 키", "Виртуальные клавиши", "Teclas virtuales", "Tasti virtuali"],
 "tab_dial": ["Dial", "滚轮", "滾輪", "ダイヤル", "Drehrad", "Molette", "다이얼", "Колесо", "Rueda", "Ghiera"],
 "tab_touch": ["Touch", "触控键", "觸控鍵", "タッチ", "Touch", "Tactile", "터치", "Касание", "Táctil", "Tocco"],
 "allapp": ["All applications", "所有程序", "所有程式", "すべてのアプリ", "Alle Programme", "Toutes les applications", "모든 프로그램", "Все программы", "Todas las aplicaciones", "Tutte le applicazioni"],
 "others": ["Other applications", "其他程序", "其他程式", "その他のアプリ", "Andere Programme", "Autres applications", "기타 프로그램", "Другие программы", "Otras aplicaciones", "Altre applicazioni"],
 "noShortcutKey": ["This tablet has no programmable keys.", "此数位板没有可设置的按键。", "此繪圖板沒有可設定的按鍵。", "このタブレットには設定できるキーがありません。", "Dieses Tablett hat keine belegbaren Tasten.", "Cette tablette n'a pas de touches programmables.", "이 태블릿에는 설정할 수 있는 키가 없습니다.", "У этого планшета нет настраиваемых клавиш.", "Esta tableta no tiene teclas programables.", "Questa tavoletta non ha tasti programmabili."],
 "touchgesture": ["Touch keys", "触控按键", "觸控按鍵", "タッチキー", "Touch-Tasten", "Touches tactiles", "터치 키", "Сенсорные кнопки", "Teclas táctiles", "Tasti a sfioramento"],
},
"about_window": {
 "versioninfo": ["Driver version", "驱动版本", "驅動程式版本", "ドライバーのバージョン", "Treiberversion", "Version du pilote", "드라이버 버전", "Версия драйвера", "Versión del controlador", "Versione del driver"],
 "checkupdate": ["Check for updates", "检查更新", "檢查更新", "更新を確認", "Nach Updates suchen", "Rechercher des mises à jour", "업데이트 확인", "Проверить обновления", "Buscar actualizaciones", "Cerca aggiornamenti"],
 "diagnosetool": ["Diagnose and repair", "诊断与修复", "診斷與修復", "診断と修復", "Diagnose und Reparatur", "Diagnostic et réparation", "진단 및 복구", "Диагностика и восстановление", "Diagnóstico y reparación", "Diagnosi e riparazione"],
 "copyright": ["Copyright © Ostvale. All rights reserved.", "版权所有 © Ostvale。保留所有权利。", "版權所有 © Ostvale。保留所有權利。", "Copyright © Ostvale. All rights reserved.", "Copyright © Ostvale. Alle Rechte vorbehalten.", "Copyright © Ostvale. Tous droits réservés.", "Copyright © Ostvale. All rights reserved.", "© Ostvale. Все права защищены.", "Copyright © Ostvale. Todos los derechos reservados.", "Copyright © Ostvale. Tutti i diritti riservati."],
},
"soft_update": {
 "versioninfo": ["Release notes", "更新说明", "更新說明", "更新内容", "Versionshinweise", "Notes de version", "릴리스 정보", "Что нового", "Notas de la versión", "Note di rilascio"],
 "update": ["Download and update", "下载并更新", "下載並更新", "ダウンロードして更新", "Herunterladen und aktualisieren", "Télécharger et mettre à jour", "다운로드 및 업데이트", "Скачать и обновить", "Descargar y actualizar", "Scarica e aggiorna"],
 "versiondetail": ["Keep the tablet connected while updating.\\r\\nThe settings are kept.\\r\\n", "更新时请保持数位板连接。\\r\\n设置将被保留。\\r\\n", "更新時請保持繪圖板連接。\\r\\n設定將會保留。\\r\\n", "更新中はタブレットを接続したままにしてください。\\r\\n設定は保持されます。\\r\\n", "Lassen Sie das Tablett während des Updates verbunden.\\r\\nDie Einstellungen bleiben erhalten.\\r\\n", "Laissez la tablette connectée pendant la mise à jour.\\r\\nLes réglages sont conservés.\\r\\n", "업데이트하는 동안 태블릿을 연결해 두세요.\\r\\n설정은 유지됩니다.\\r\\n", "Не отключайте планшет во время обновления.\\r\\nНастройки сохранятся.\\r\\n", "Mantenga la tableta conectada durante la actualización.\\r\\nLos ajustes se conservan.\\r\\n", "Tieni collegata la tavoletta durante l'aggiornamento.\\r\\nLe impostazioni vengono mantenute.\\r\\n"],
 "foundnewversion": ["A new driver is available:", "发现新版本驱动：", "發現新版本驅動程式：", "新しいドライバーがあります:", "Ein neuer Treiber ist verfügbar:", "Un nouveau pilote est disponible :", "새 드라이버가 있습니다:", "Доступен новый драйвер:", "Hay un controlador nuevo:", "È disponibile un nuovo driver:"],
 "lastestversion": ["The driver is up to date.", "当前已是最新版本。", "目前已是最新版本。", "ドライバーは最新です。", "Der Treiber ist aktuell.", "Le pilote est à jour.", "드라이버가 최신 버전입니다.", "Установлена последняя версия драйвера.", "El controlador está actualizado.", "Il driver è aggiornato."],
 "nosigner": ["Updates cannot be installed from here: no publisher is set to check the installer's signature.", "无法在此安装更新：未设置用于验证安装程序签名的发布者。", "無法在此安裝更新：未設定用於驗證安裝程式簽章的發行者。", "ここからは更新をインストールできません: インストーラーの署名を確認する発行元が設定されていません。", "Updates lassen sich hier nicht installieren: Kein Herausgeber zur Prüfung der Signatur festgelegt.", "Mise à jour impossible ici : aucun éditeur n'est défini pour vérifier la signature.", "여기서는 업데이트를 설치할 수 없습니다: 설치 프로그램의 서명을 확인할 게시자가 설정되지 않았습니다.", "Обновление нельзя установить отсюда: не задан издатель для проверки подписи установщика.", "No se puede instalar desde aquí: no hay ningún editor definido para verificar la firma.", "Impossibile installare da qui: nessun editore impostato per verificare la firma."],
},
"diagnosetool_window": {
 "diagnoseinfo": ["Checking the driver installation:", "正在检查驱动安装：", "正在檢查驅動程式安裝：", "ドライバーのインストールを確認しています:", "Die Treiberinstallation wird geprüft:", "Vérification de l'installation du pilote :", "드라이버 설치를 확인하는 중:", "Проверка установки драйвера:", "Comprobando la instalación del controlador:", "Verifica dell'installazione del driver:"],
 "repair": ["Repair", "修复", "修復", "修復", "Reparieren", "Réparer", "복구", "Исправить", "Reparar", "Ripara"],
 "repairing": ["Repairing...", "正在修复...", "正在修復...", "修復しています...", "Wird repariert...", "Réparation...", "복구하는 중...", "Исправление...", "Reparando...", "Riparazione in corso..."],
 "usersetting_exist": ["User settings file found.", "用户设置文件正常。", "使用者設定檔正常。", "ユーザー設定ファイルがあります。", "Benutzereinstellungen gefunden.", "Fichier des réglages utilisateur présent.", "사용자 설정 파일이 있습니다.", "Файл пользовательских настроек найден.", "Archivo de ajustes de usuario encontrado.", "File delle impostazioni utente presente."],
 "usersetting_notexist": ["User settings file is missing.", "用户设置文件丢失。", "使用者設定檔遺失。", "ユーザー設定ファイルがありません。", "Benutzereinstellungen fehlen.", "Fichier des réglages utilisateur absent.", "사용자 설정 파일이 없습니다.", "Файл пользовательских настроек отсутствует.", "Falta el archivo de ajustes de usuario.", "File delle impostazioni utente mancante."],
 "defaultsetting_exist": ["Factory settings file found.", "默认设置文件正常。", "預設設定檔正常。", "工場出荷時の設定ファイルがあります。", "Werkseinstellungen gefunden.", "Fichier des réglages d'usine présent.", "기본 설정 파일이 있습니다.", "Файл заводских настроек найден.", "Archivo de ajustes de fábrica encontrado.", "File delle impostazioni di fabbrica presente."],
 "defaultsetting_notexist": ["Factory settings file is missing.", "默认设置文件丢失。", "預設設定檔遺失。", "工場出荷時の設定ファイルがありません。", "Werkseinstellungen fehlen.", "Fichier des réglages d'usine absent.", "기본 설정 파일이 없습니다.", "Файл заводских настроек отсутствует.", "Falta el archivo de ajustes de fábrica.", "File delle impostazioni di fabbrica mancante."],
 "wintab_exist": ["Wintab library installed.", "Wintab 组件已安装。", "Wintab 元件已安裝。", "Wintab ライブラリがあります。", "Wintab-Bibliothek installiert.", "Bibliothèque Wintab installée.", "Wintab 라이브러리가 설치되어 있습니다.", "Библиотека Wintab установлена.", "Biblioteca Wintab instalada.", "Libreria Wintab installata."],
 "wintab_notexist": ["Wintab library is missing.", "Wintab 组件丢失。", "Wintab 元件遺失。", "Wintab ライブラリがありません。", "Wintab-Bibliothek fehlt.", "Bibliothèque Wintab absente.", "Wintab 라이브러리가 없습니다.", "Библиотека Wintab отсутствует.", "Falta la biblioteca Wintab.", "Libreria Wintab mancante."],
 "wintab_right": ["Wintab library is up to date.", "Wintab 组件版本正确。", "Wintab 元件版本正確。", "Wintab ライブラリは正しい版です。", "Wintab-Bibliothek ist aktuell.", "Bibliothèque Wintab à jour.", "Wintab 라이브러리가 올바른 버전입니다.", "Библиотека Wintab актуальна.", "La biblioteca Wintab está al día.", "Libreria Wintab aggiornata."],
 "wintab_notright": ["Wintab library is from another driver.", "Wintab 组件版本不正确。", "Wintab 元件版本不正確。", "Wintab ライブラリが別のドライバーのものです。", "Wintab-Bibliothek stammt von einem anderen Treiber.", "La bibliothèque Wintab provient d'un autre pilote.", "Wintab 라이브러리가 다른 드라이버의 것입니다.", "Библиотека Wintab от другого драйвера.", "La biblioteca Wintab es de otro controlador.", "La libreria Wintab appartiene a un altro driver."],
},
"keyboard_setting": {
 "tipsinfo": ["Press the keys to record, or type text.", "按下要录制的按键，或输入文字。", "按下要錄製的按鍵，或輸入文字。", "記録するキーを押すか、文字を入力してください。", "Drücken Sie die Tasten oder geben Sie Text ein.", "Appuyez sur les touches ou tapez du texte.", "기록할 키를 누르거나 텍스트를 입력하세요.", "Нажмите клавиши или введите текст.", "Pulse las teclas o escriba texto.", "Premi i tasti o digita il testo."],
 "keyboard": ["Keystroke:", "按键：", "按鍵：", "キー操作:", "Tastenfolge:", "Frappe :", "키 입력:", "Нажатия:", "Pulsación:", "Sequenza:"],
 "clear": ["Clear", "清空", "清除", "クリア", "Leeren", "Effacer", "지우기", "Очистить", "Borrar", "Cancella"],
 "delete": ["Delete", "删除", "刪除", "削除", "Löschen", "Retirer", "삭제", "Удалить", "Eliminar", "Elimina"],
},
"dialkeyboard_setting": {
 "tipsinfo": ["Record the keys for each turning direction.", "为每个旋转方向录制按键。", "為每個旋轉方向錄製按鍵。", "回転方向ごとにキーを記録してください。", "Tasten für jede Drehrichtung aufzeichnen.", "Enregistrez les touches de chaque sens de rotation.", "회전 방향마다 키를 기록하세요.", "Запишите клавиши для каждого направления.", "Grabe las teclas de cada sentido de giro.", "Registra i tasti per ogni senso di rotazione."],
 "keyboard": ["Keystroke:", "按键：", "按鍵：", "キー操作:", "Tastenfolge:", "Frappe :", "키 입력:", "Нажатия:", "Pulsación:", "Sequenza:"],
 "decrease:": ["Counter-clockwise:", "逆时针：", "逆時針：", "反時計回り:", "Gegen den Uhrzeigersinn:", "Sens antihoraire :", "시계 반대 방향:", "Против часовой:", "Antihorario:", "Antiorario:"],
 "increase:": ["Clockwise:", "顺时针：", "順時針：", "時計回り:", "Im Uhrzeigersinn:", "Sens horaire :", "시계 방향:", "По часовой:", "Horario:", "Orario:"],
 "clear": ["Clear", "清空", "清除", "クリア", "Leeren", "Effacer", "지우기", "Очистить", "Borrar", "Cancella"],
 "delete": ["Delete", "删除", "刪除", "削除", "Löschen", "Retirer", "삭제", "Удалить", "Eliminar", "Elimina"],
},
"application_setting": {
 "application": ["Run a program", "运行程序", "執行程式", "プログラムを実行", "Programm starten", "Lancer un programme", "프로그램 실행", "Запуск программы", "Ejecutar un programa", "Esegui un programma"],
 "name:": ["Program:", "程序：", "程式：", "プログラム:", "Programm:", "Programme :", "프로그램:", "Программа:", "Programa:", "Programma:"],
 "browser...": ["Browse...", "浏览...", "瀏覽...", "参照...", "Durchsuchen...", "Parcourir...", "찾아보기...", "Обзор...", "Examinar...", "Sfoglia..."],
},
"select_application": {
 "toptips": ["Choose a running program or browse for one.", "选择正在运行的程序，或浏览选择。", "選擇正在執行的程式，或瀏覽選擇。", "実行中のプログラムを選ぶか、参照してください。", "Wählen Sie ein laufendes Programm oder suchen Sie eines.", "Choisissez un programme ouvert ou parcourez.", "실행 중인 프로그램을 고르거나 찾아보세요.", "Выберите запущенную программу или найдите её.", "Elija un programa abierto o búsquelo.", "Scegli un programma aperto o cercalo."],
 "browser...": ["Browse...", "浏览...", "瀏覽...", "参照...", "Durchsuchen...", "Parcourir...", "찾아보기...", "Обзор...", "Examinar...", "Sfoglia..."],
},
"monitor_setting": {
 "adjusting": ["Display adjustment", "显示器调节", "顯示器調整", "ディスプレイの調整", "Bildschirmanpassung", "Réglage de l'écran", "디스플레이 조정", "Настройка дисплея", "Ajuste de pantalla", "Regolazione display"],
 "Options": ["Color presets", "预设色温", "預設色溫", "カラープリセット", "Farbvorgaben", "Préréglages de couleur", "색상 사전 설정", "Цветовые профили", "Ajustes de color", "Preimpostazioni colore"],
 "param": ["Parameters", "参数", "參數", "パラメーター", "Parameter", "Paramètres", "매개변수", "Параметры", "Parámetros", "Parametri"],
 "custom_param": ["Custom", "自定义", "自訂", "カスタム", "Benutzerdefiniert", "Personnalisé", "사용자 지정", "Свой", "Personalizado", "Personalizzato"],
 "red:": ["Red:", "红：", "紅：", "赤:", "Rot:", "Rouge :", "빨강:", "Красный:", "Rojo:", "Rosso:"],
 "green:": ["Green:", "绿：", "綠：", "緑:", "Grün:", "Vert :", "초록:", "Зелёный:", "Verde:", "Verde:"],
 "blue:": ["Blue:", "蓝：", "藍：", "青:", "Blau:", "Bleu :", "파랑:", "Синий:", "Azul:", "Blu:"],
 "brightness:": ["Brightness:", "亮度：", "亮度：", "明るさ:", "Helligkeit:", "Luminosité :", "밝기:", "Яркость:", "Brillo:", "Luminosità:"],
 "constrast:": ["Contrast:", "对比度：", "對比度：", "コントラスト:", "Kontrast:", "Contraste :", "대비:", "Контраст:", "Contraste:", "Contrasto:"],
 "save": ["Save", "保存", "儲存", "保存", "Speichern", "Enregistrer", "저장", "Сохранить", "Guardar", "Salva"],
},
"screenmap": {
 "toptips": ["Choose the part of the screen the tablet uses.", "选择数位板映射的屏幕区域。", "選擇繪圖板對應的螢幕區域。", "タブレットを割り当てる画面の範囲を選んでください。", "Wählen Sie den Bildschirmbereich für das Tablett.", "Choisissez la partie de l'écran utilisée.", "태블릿이 사용할 화면 영역을 고르세요.", "Выберите часть экрана для планшета.", "Elija la parte de la pantalla que usa la tableta.", "Scegli la parte di schermo usata dalla tavoletta."],
 "set_screenarea": ["Select on screen", "在屏幕上选择", "在螢幕上選擇", "画面で選択", "Auf dem Bildschirm wählen", "Sélectionner à l'écran", "화면에서 선택", "Выбрать на экране", "Seleccionar en pantalla", "Seleziona sullo schermo"],
 "top:": ["Top:", "上：", "上：", "上:", "Oben:", "Haut :", "위:", "Сверху:", "Arriba:", "Alto:"],
 "bottom:": ["Bottom:", "下：", "下：", "下:", "Unten:", "Bas :", "아래:", "Снизу:", "Abajo:", "Basso:"],
 "left:": ["Left:", "左：", "左：", "左:", "Links:", "Gauche :", "왼쪽:", "Слева:", "Izquierda:", "Sinistra:"],
 "right:": ["Right:", "右：", "右：", "右:", "Rechts:", "Droite :", "오른쪽:", "Справа:", "Derecha:", "Destra:"],
},
"workarea": {
 "toptips": ["Choose the part of the tablet that is used.", "选择数位板的工作区域。", "選擇繪圖板的工作區域。", "使用するタブレットの範囲を選んでください。", "Wählen Sie den genutzten Tablettbereich.", "Choisissez la partie de la tablette utilisée.", "사용할 태블릿 영역을 고르세요.", "Выберите рабочую часть планшета.", "Elija la parte de la tableta que se usa.", "Scegli la parte di tavoletta da usare."],
 "set_workarea": ["Tap with the pen", "用笔点选", "用筆點選", "ペンでタップ", "Mit dem Stift tippen", "Toucher avec le stylet", "펜으로 탭", "Указать пером", "Tocar con el lápiz", "Tocca con la penna"],
 "left_top_area": ["Tap the upper-left corner.", "请点击左上角。", "請點選左上角。", "左上の角をタップしてください。", "Tippen Sie auf die obere linke Ecke.", "Touchez le coin supérieur gauche.", "왼쪽 위 모서리를 탭하세요.", "Коснитесь левого верхнего угла.", "Toque la esquina superior izquierda.", "Tocca l'angolo in alto a sinistra."],
 "right_bottom_area": ["Tap the lower-right corner.", "请点击右下角。", "請點選右下角。", "右下の角をタップしてください。", "Tippen Sie auf die untere rechte Ecke.", "Touchez le coin inférieur droit.", "오른쪽 아래 모서리를 탭하세요.", "Коснитесь правого нижнего угла.", "Toque la esquina inferior derecha.", "Tocca l'angolo in basso a destra."],
 "error_info": ["The second corner must be right of and below the first.", "第二个角必须位于第一个角的右下方。", "第二個角必須位於第一個角的右下方。", "2 つ目の角は 1 つ目の右下にしてください。", "Die zweite Ecke muss rechts unter der ersten liegen.", "Le second coin doit être à droite et en dessous du premier.", "두 번째 모서리는 첫 번째의 오른쪽 아래여야 합니다.", "Второй угол должен быть правее и ниже первого.", "La segunda esquina debe quedar a la derecha y debajo.", "Il secondo angolo deve stare a destra e sotto il primo."],
 "top:": ["Top:", "上：", "上：", "上:", "Oben:", "Haut :", "위:", "Сверху:", "Arriba:", "Alto:"],
 "bottom:": ["Bottom:", "下：", "下：", "下:", "Unten:", "Bas :", "아래:", "Снизу:", "Abajo:", "Basso:"],
 "left:": ["Left:", "左：", "左：", "左:", "Links:", "Gauche :", "왼쪽:", "Слева:", "Izquierda:", "Sinistra:"],
 "right:": ["Right:", "右：", "右：", "右:", "Rechts:", "Droite :", "오른쪽:", "Справа:", "Derecha:", "Destra:"],
},
"MENU": {
 "displaywindow": ["Show settings", "显示设置", "顯示設定", "設定を表示", "Einstellungen anzeigen", "Afficher les réglages", "설정 보기", "Показать настройки", "Mostrar ajustes", "Mostra impostazioni"],
 "exit": ["Exit", "退出", "結束", "終了", "Beenden", "Quitter", "종료", "Выход", "Salir", "Esci"],
 "click": ["Click", "点击", "點擊", "クリック", "Klick", "Clic", "클릭", "Щелчок", "Clic", "Clic"],
 "lclick": ["Left click", "左键单击", "左鍵單擊", "左クリック", "Linksklick", "Clic gauche", "왼쪽 클릭", "Левый щелчок", "Clic izquierdo", "Clic sinistro"],
 "rclick": ["Right click", "右键单击", "右鍵單擊", "右クリック", "Rechtsklick", "Clic droit", "오른쪽 클릭", "Правый щелчок", "Clic derecho", "Clic destro"],
 "mclick": ["Middle click", "中键单击", "中鍵單擊", "中クリック", "Mittelklick", "Clic milieu", "가운데 클릭", "Средний щелчок", "Clic central", "Clic centrale"],
 "dclick": ["Double click", "双击", "連按兩下", "ダブルクリック", "Doppelklick", "Double clic", "두 번 클릭", "Двойной щелчок", "Doble clic", "Doppio clic"],
 "rforward": ["Scroll up", "滚轮向上", "滾輪向上", "上にスクロール", "Nach oben scrollen", "Défiler vers le haut", "위로 스크롤", "Прокрутка вверх", "Desplazar arriba", "Scorri su"],
 "rbackward": ["Scroll down", "滚轮向下", "滾輪向下", "下にスクロール", "Nach unten scrollen", "Défiler vers le bas", "아래로 스크롤", "Прокрутка вниз", "Desplazar abajo", "Scorri giù"],
 "keyboard": ["Keyboard", "键盘", "鍵盤", "キーボード", "Tastatur", "Clavier", "키보드", "Клавиатура", "Teclado", "Tastiera"],
 "keyboard...": ["Keystroke...", "按键...", "按鍵...", "キー操作...", "Tastenfolge...", "Frappe...", "키 입력...", "Нажатия...", "Pulsación...", "Sequenza tasti..."],
 "undo": ["Undo", "撤销", "復原", "元に戻す", "Rückgängig", "Annuler", "실행 취소", "Отменить", "Deshacer", "Annulla"],
 "redo": ["Redo", "重做", "重做", "やり直し", "Wiederholen", "Rétablir", "다시 실행", "Повторить", "Rehacer", "Ripeti"],
 "tablet": ["Tablet", "数位板", "繪圖板", "タブレット", "Tablett", "Tablette", "태블릿", "Планшет", "Tableta", "Tavoletta"],
 "modeswitch": ["Pen / eraser", "笔/橡皮擦切换", "筆/橡皮擦切換", "ペン/消しゴム", "Stift / Radierer", "Stylet / gomme", "펜/지우개", "Перо / ластик", "Lápiz / borrador", "Penna / gomma"],
 "displayswitch": ["Switch display", "切换显示器", "切換顯示器", "ディスプレイ切り替え", "Bildschirm wechseln", "Changer d'écran", "디스플레이 전환", "Сменить дисплей", "Cambiar pantalla", "Cambia schermo"],
 "handshapetool": ["Hand tool", "抓手工具", "抓手工具", "手のひらツール", "Handwerkzeug", "Outil main", "손 도구", "Рука", "Herramienta mano", "Strumento mano"],
 "dialswitch": ["Switch dial mode", "切换滚轮模式", "切換滾輪模式", "ダイヤルモード切り替え", "Drehradmodus wechseln", "Changer le mode de la molette", "다이얼 모드 전환", "Режим колеса", "Cambiar modo de la rueda", "Cambia modalità ghiera"],
 "navigation": ["Navigation", "导航", "導覽", "ナビゲーション", "Navigation", "Navigation", "탐색", "Навигация", "Navegación", "Navigazione"],
 "back": ["Back", "后退", "上一頁", "戻る", "Zurück", "Précédent", "뒤로", "Назад", "Atrás", "Indietro"],
 "forward": ["Forward", "前进", "下一頁", "進む", "Vorwärts", "Suivant", "앞으로", "Вперёд", "Adelante", "Avanti"],
 "zoomin": ["Zoom in", "放大", "放大", "拡大", "Vergrößern", "Zoom avant", "확대", "Увеличить", "Acercar", "Ingrandisci"],
 "zoomout": ["Zoom out", "缩小", "縮小", "縮小", "Verkleinern", "Zoom arrière", "축소", "Уменьшить", "Alejar", "Riduci"],
 "application": ["Application", "应用程序", "應用程式", "アプリケーション", "Programm", "Application", "응용 프로그램", "Приложение", "Aplicación", "Applicazione"],
 "run": ["Run program...", "运行程序...", "執行程式...", "プログラムを実行...", "Programm starten...", "Lancer un programme...", "프로그램 실행...", "Запустить программу...", "Ejecutar programa...", "Esegui programma..."],
 "noaction": ["No action", "无动作", "無動作", "何もしない", "Keine Aktion", "Aucune action", "동작 없음", "Нет действия", "Ninguna acción", "Nessuna azione"],
 "default_value": ["Default", "默认值", "預設值", "既定値", "Standard", "Par défaut", "기본값", "По умолчанию", "Predeterminado", "Predefinito"],
 "wheel": ["Scroll", "滚动", "捲動", "スクロール", "Scrollen", "Défilement", "스크롤", "Прокрутка", "Desplazamiento", "Scorrimento"],
 "zoom": ["Zoom", "缩放", "縮放", "ズーム", "Zoom", "Zoom", "확대/축소", "Масштаб", "Zoom", "Zoom"],
 "brushzoom": ["Brush size", "笔刷大小", "筆刷大小", "ブラシサイズ", "Pinselgröße", "Taille du pinceau", "브러시 크기", "Размер кисти", "Tamaño del pincel", "Dimensione pennello"],
 "all": ["Whole area", "全部区域", "全部區域", "全体", "Gesamter Bereich", "Zone entière", "전체 영역", "Вся область", "Área completa", "Area intera"],
 "part...": ["Part of it...", "部分区域...", "部分區域...", "一部...", "Teilbereich...", "Une partie...", "일부 영역...", "Часть...", "Una parte...", "Una parte..."],
 "addspecialkeys": ["Add a special key", "添加特殊键", "新增特殊鍵", "特殊キーを追加", "Sondertaste hinzufügen", "Ajouter une touche spéciale", "특수 키 추가", "Добавить клавишу", "Añadir tecla especial", "Aggiungi tasto speciale"],
 "selectrotate": ["Choose a rotation", "选择旋转角度", "選擇旋轉角度", "回転を選択", "Drehung wählen", "Choisir une rotation", "회전 선택", "Выберите поворот", "Elegir rotación", "Scegli la rotazione"],
 "erasemode": ["Eraser", "橡皮擦", "橡皮擦", "消しゴム", "Radierer", "Gomme", "지우개", "Ластик", "Borrador", "Gomma"],
 "penmode": ["Pen", "笔", "筆", "ペン", "Stift", "Stylet", "펜", "Перо", "Lápiz", "Penna"],
},
}

# Pen page, key-stroke and run-application dialogs: texts beyond the tables above.
T["application_setting"].update({
 "path_too_long": ["The program path is too long: at most 129 characters.", "程序路径过长：最多 129 个字符。", "程式路徑過長：最多 129 個字元。", "プログラムのパスが長すぎます (最大 129 文字)。", "Der Programmpfad ist zu lang: höchstens 129 Zeichen.", "Le chemin du programme est trop long : 129 caractères au plus.", "프로그램 경로가 너무 깁니다. 최대 129자입니다.", "Путь к программе слишком длинный: не более 129 символов.", "La ruta del programa es demasiado larga: 129 caracteres como máximo.", "Il percorso del programma è troppo lungo: al massimo 129 caratteri."],
 "programs": ["Programs (*.exe)", "程序 (*.exe)", "程式 (*.exe)", "プログラム (*.exe)", "Programme (*.exe)", "Programmes (*.exe)", "프로그램 (*.exe)", "Программы (*.exe)", "Programas (*.exe)", "Programmi (*.exe)"],
})


def main():
    os.makedirs(OUT, exist_ok=True)
    for index, name in enumerate(FILES):
        lines = ["; Texts of the settings application: " + name, ""]
        for section, keys in T.items():
            lines.append("[%s]" % section)
            for key, texts in keys.items():
                assert len(texts) == len(FILES), (section, key)
                text = texts[index]
                assert len(text) <= 99, (section, key, name)
                lines.append("%s=%s" % (key, text))
            lines.append("")
        data = "\r\n".join(lines) + "\r\n"
        with open(os.path.join(OUT, name + ".ini"), "wb") as f:
            f.write(b"\xff\xfe" + data.encode("utf-16-le"))


if __name__ == "__main__":
    main()
