/*
 * Handles the map tile settings of the dialog: providers, layers, languages, keys, directories and
 * proxy. initTiles fills the combo boxes, with the value to be stored attached to each entry as
 * item data, and has to run before setTiles, which finds entries by that data. getTiles reads the
 * widgets back into a Config, turning directories into app-relative paths. The widgets themselves
 * hold the state between the two, so the remaining slots act on a single field or show a hint.
 */
#include "configwindow.h"

#include "apppaths.h"
#include "tileserviceids.h"
#include "ui_configwindow.h"

namespace {

// One combo box entry: text is what the user sees, code is what goes into the item data and from
// there into the config.
struct Choice
{
    const char* text;
    const char* code;
};

// The codes are compared exactly with the stored ones, so changing one here leaves configs that
// hold the old code without a matching entry. This list and the Google one differ: English is
// "en-US" here and "en" there.
constexpr Choice bingCultures[] = {{"English", "en-US"},
                                   {"Chinese Simplified", "zh-Hans"},
                                   {"Chinese Traditional", "zh-Hant"},
                                   {"French", "fr-FR"},
                                   {"Indonesian", "id"},
                                   {"Malay", "ms"},
                                   {"Spanish", "es-ES"}};
constexpr Choice googleLanguages[] = {{"English", "en"},
                                      {"Chinese Simplified", "zh-Hans"},
                                      {"Chinese Traditional", "zh-Hant"},
                                      {"French", "fr-FR"},
                                      {"Indonesian", "id"},
                                      {"Malay", "ms"},
                                      {"Spanish", "es-ES"}};
constexpr Choice googleLocations[] = {{"China", "cn"},
                                      {"Indonesia", "id"},
                                      {"Malaysia", "my"},
                                      {"Spain", "es"},
                                      {"United States", "us"}};
// The position in this array is the number stored in the config, "Road" being 2. Inserting or
// reordering entries would change what saved numbers mean, so new ones belong at the end.
constexpr const char* bingImageries[] = {"Aerial",    "Aerial with Labels", "Road",
                                         "Road Lite", "Road Gray",          "Road Dark"};
// The macro merely marks the texts for translation; initTiles translates them with tr, which uses
// the same ConfigWindow context. As with the Bing imageries, the position is the stored number.
constexpr const char* faaCharts[] = {QT_TRANSLATE_NOOP("ConfigWindow", "VFR Sectional"),
                                     QT_TRANSLATE_NOOP("ConfigWindow", "VFR Terminal"),
                                     QT_TRANSLATE_NOOP("ConfigWindow", "IFR AreaLow"),
                                     QT_TRANSLATE_NOOP("ConfigWindow", "IFR High")};

// The widest key each service issues; a longer stored key is still shown whole.
constexpr int openAipKeyLength = 40;
constexpr int tiandituKeyLength = 32;

// The array is taken by reference so that N, the number of entries, is deduced. The codes end up
// as strings in the item data, which is what the QString values from the config are compared with.
template <size_t N>
void fillCodes(QComboBox* box, const Choice (&choices)[N])
{
    box->clear();
    for (const Choice& choice : choices)
        box->addItem(QLatin1String(choice.text), QLatin1String(choice.code));
}

// Looks up an entry by its stored value, not its text, so display names can be translated or
// reordered freely. A value with no entry gives -1, which clears the selection.
void selectData(QComboBox* box, const QVariant& value)
{
    box->setCurrentIndex(
        box->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// Reads the number attached to the current entry. No selection gives 0, which for the Bing and FAA
// boxes is also the number of the first entry.
int numberOf(const QComboBox* box)
{
    return box->currentIndex() < 0 ? 0 : int(box->currentData().toUInt());
}

// The limit has to be raised before the text is set, because QLineEdit cuts text at its maximum
// length. With a length of 32, a stored key of 40 characters sets the limit to 40, while an empty
// or short key leaves room for 32. The limit is worked out anew on each call.
void showKey(QLineEdit* edit, const QString& key, int length)
{
    edit->setMaxLength(qMax(length, int(key.size())));
    edit->setText(key);
}

} // namespace

// Clears each box before filling it, so entries from the form or an earlier call do not pile up.
// The connections come after the filling.
void ConfigWindow::initTiles()
{
    ui->cboMapTileTopLayerProvider->clear();
    // The top layer offers two services, fewer than the bottom one. A configured top provider
    // outside these two finds no entry in setTiles and leaves the box without a selection.
    for (const int service : {TileProvider::OpenAip, TileProvider::TiandituAnnotation})
        ui->cboMapTileTopLayerProvider->addItem(TileProvider::serviceDisplayName(service), service);
    ui->cboMapTileBottomLayerProvider->clear();
    // The order here is just the display order: each entry carries its service number, and lookups
    // go by that number.
    for (const int service :
         {TileProvider::Bing, TileProvider::Google, TileProvider::OpenAip, TileProvider::Tianditu,
          TileProvider::TiandituAnnotation, TileProvider::Faa})
        ui->cboMapTileBottomLayerProvider->addItem(TileProvider::serviceDisplayName(service),
                                                   service);
    ui->cboMapBingImagery->clear();
    for (int i = 0; i < int(std::size(bingImageries)); ++i)
        ui->cboMapBingImagery->addItem(QLatin1String(bingImageries[i]), i);
    ui->cboMapBingImagery->setCurrentIndex(0);
    fillCodes(ui->cboMapBingCulture, bingCultures);
    ui->cboMapBingCulture->setCurrentIndex(0);
    ui->cboMapGoogleLayer->clear();
    // Runs over the layer numbers from first to last inclusive, so it relies on them being
    // consecutive. A layer added outside these bounds would not be offered.
    for (int layer = TileProviderGoogle::Map; layer <= TileProviderGoogle::TerrainWithRoad; ++layer)
        ui->cboMapGoogleLayer->addItem(TileProviderGoogle::layerDisplayName(layer), layer);
    fillCodes(ui->cboMapGoogleLanguage, googleLanguages);
    fillCodes(ui->cboMapGoogleLocation, googleLocations);
    ui->cboMapTiandituLayer->clear();
    for (int layer = TileProviderTianditu::Imagery; layer <= TileProviderTianditu::Terrain; ++layer)
        ui->cboMapTiandituLayer->addItem(TileProviderTianditu::layerDisplayName(layer), layer);
    ui->cboMapFaaChart->clear();
    // Translated once, when the box is filled; the number attached to the entry does not depend on
    // the language.
    for (int i = 0; i < int(std::size(faaCharts)); ++i)
        ui->cboMapFaaChart->addItem(tr(faaCharts[i]), i);
    ui->cboMapFaaChart->setCurrentIndex(0);

    connect(ui->btnMapTileCacheDir, &QPushButton::clicked, this,
            &ConfigWindow::selectMapTileCacheDir);
    connect(ui->btnMapBingTileDir, &QPushButton::clicked, this,
            &ConfigWindow::selectMapBingTileDir);
    connect(ui->btnMapGoogleTileDir, &QPushButton::clicked, this,
            &ConfigWindow::selectMapGoogleTileDir);
    // This one listens to toggled rather than clicked, so the slot receives the checked state and
    // also runs when setTiles unchecks the button from code.
    connect(ui->btnMapOpenAipApiKey, &QPushButton::toggled, this,
            &ConfigWindow::showMapOpeAipApiKey);
    connect(ui->btnMapOpenAipTileDir, &QPushButton::clicked, this,
            &ConfigWindow::selectMapOpenAipTileDir);
    connect(ui->btnMapTiandituApiKey, &QPushButton::toggled, this,
            &ConfigWindow::showMapTiandituApiKey);
    connect(ui->btnMapTiandituTileDir, &QPushButton::clicked, this,
            &ConfigWindow::selectMapTiandituTileDir);
    connect(ui->btnMapTiandituApiKeyInfo, &QToolButton::clicked, this,
            &ConfigWindow::showMapTiandituApiKeyInfo);
    connect(ui->btnMapFaaTileDir, &QPushButton::clicked, this, &ConfigWindow::selectMapFaaTileDir);
    connect(ui->btnMapFaaChartInfo, &QToolButton::clicked, this,
            &ConfigWindow::showMapFaaChartInfo);
    ui->tabMapTile->setCurrentIndex(0);
}

// Copies the config into the widgets. Directories are shown as they are stored, and a choice that
// has no entry in its box leaves that box unselected.
void ConfigWindow::setTiles(const Config& c)
{
    ui->chkMapTileService->setChecked(c.mapTileService);
    ui->chkMapTileVisiable->setChecked(c.mapTileVisible);
    ui->chkMapTileTopLayer->setChecked(c.mapTileTopLayerEnable);
    ui->chkMapTileProxy->setChecked(c.mapTileUseProxy);
    ui->chkMapTileProxyHostNameLookup->setChecked(c.mapTileProxyHostnameLookup);
    ui->chkMapGoogleHiDpi->setChecked(c.mapGoogleHiDpiTiles);
    // The service is cast to int because the entries were filled with int data, and the comparison
    // should be between values of the same type.
    selectData(ui->cboMapTileTopLayerProvider, int(c.mapTileTopLayerProvider));
    selectData(ui->cboMapTileBottomLayerProvider, int(c.mapTileBottomLayerProvider));
    selectData(ui->cboMapBingImagery, c.mapBingImagery);
    selectData(ui->cboMapBingCulture, c.mapBingCulture);
    selectData(ui->cboMapGoogleLayer, c.mapGoogleLayer);
    selectData(ui->cboMapGoogleLanguage, c.mapGoogleHostLanguage);
    selectData(ui->cboMapGoogleLocation, c.mapGoogleGeographyLocation);
    selectData(ui->cboMapTiandituLayer, c.mapTiandituLayer);
    selectData(ui->cboMapFaaChart, c.mapFaaChart);

    ui->edtMapTileCacheDir->setText(c.mapTileCacheDir);
    ui->edtMapBingTileDir->setText(c.mapBingTileDir);
    ui->edtMapGoogleTileDir->setText(c.mapGoogleTileDir);
    ui->edtMapOpenAipTileDir->setText(c.mapOpenAipTileDir);
    ui->edtMapTiandituTileDir->setText(c.mapTiandituTileDir);
    ui->edtMapFaaTileDir->setText(c.mapFaaTileDir);
    // One row per provider, with the three check boxes followed by their three values in the same
    // order: priority, only, save. Initialisation is by position, so swapping two members in one
    // half would tick the wrong boxes without a compile error.
    const struct
    {
        QCheckBox *priority, *only, *save;
        bool p, o, s;
    } offline[] = {
        {ui->chkMapBingOfflinePriority, ui->chkMapBingOfflineOnly, ui->chkMapBingSaveTileFiles,
         c.mapBingOfflinePriority, c.mapBingOfflineOnly, c.mapBingSaveTileFiles},
        {ui->chkMapGoogleOfflinePriority, ui->chkMapGoogleOfflineOnly,
         ui->chkMapGoogleSaveTileFiles, c.mapGoogleOfflinePriority, c.mapGoogleOfflineOnly,
         c.mapGoogleSaveTileFiles},
        {ui->chkMapOpenAipOfflinePriority, ui->chkMapOpenAipOfflineOnly,
         ui->chkMapOpenAipSaveTileFiles, c.mapOpenAipOfflinePriority, c.mapOpenAipOfflineOnly,
         c.mapOpenAipSaveTileFiles},
        {ui->chkMapTiandituOfflinePriority, ui->chkMapTiandituOfflineOnly,
         ui->chkMapTiandituSaveTileFiles, c.mapTiandituOfflinePriority, c.mapTiandituOfflineOnly,
         c.mapTiandituSaveTileFiles},
        {ui->chkMapFaaOfflinePriority, ui->chkMapFaaOfflineOnly, ui->chkMapFaaSaveTileFiles,
         c.mapFaaOfflinePriority, c.mapFaaOfflineOnly, c.mapFaaSaveTileFiles},
    };
    for (const auto& o : offline) {
        o.priority->setChecked(o.p);
        o.only->setChecked(o.o);
        o.save->setChecked(o.s);
    }

    ui->edtMapTileProxyHost->setText(c.mapTileProxyHostname);
    ui->spnMapTileProxyPort->setValue(c.mapTileProxyPort);
    ui->edtMapTileProxyUser->setText(c.mapTileProxyUser);
    ui->edtMapTileProxyPassword->setText(c.mapTileProxyPassword);
    // Every opening starts with the keys masked.
    ui->btnMapOpenAipApiKey->setChecked(false);
    // Unchecking emits toggled when the button was checked, and that signal is what masks the
    // field through revealKey. A button that is already unchecked emits nothing and its field
    // keeps its echo mode.
    ui->btnMapTiandituApiKey->setChecked(false);
    showKey(ui->edtMapOpenAipApiKey, c.mapOpenAipApiKey, openAipKeyLength);
    showKey(ui->edtMapTiandituApiKey, c.mapTiandituApiKey, tiandituKeyLength);
}

// The counterpart of setTiles: a setting added to one needs its line in the other, or it is shown
// but not kept. Texts are taken exactly as they stand in the fields, without trimming.
void ConfigWindow::getTiles(Config& c) const
{
    c.mapTileService = ui->chkMapTileService->isChecked();
    c.mapTileVisible = ui->chkMapTileVisiable->isChecked();
    c.mapTileTopLayerEnable = ui->chkMapTileTopLayer->isChecked();
    // With no entry selected this becomes the service numbered 0.
    c.mapTileTopLayerProvider = TileProvider::Service(numberOf(ui->cboMapTileTopLayerProvider));
    c.mapTileBottomLayerProvider =
        TileProvider::Service(numberOf(ui->cboMapTileBottomLayerProvider));
    // Directories are converted on the way out, so the config gets the app-relative form even when
    // the field shows an absolute path.
    c.mapTileCacheDir = toAppRelativePath(ui->edtMapTileCacheDir->text());
    c.mapTileUseProxy = ui->chkMapTileProxy->isChecked();
    c.mapTileProxyHostname = ui->edtMapTileProxyHost->text();
    // The cast keeps 16 bits, so the spin box has to stay within 0 to 65535; 65536 would turn into
    // 0.
    c.mapTileProxyPort = quint16(ui->spnMapTileProxyPort->value());
    c.mapTileProxyUser = ui->edtMapTileProxyUser->text();
    c.mapTileProxyPassword = ui->edtMapTileProxyPassword->text();
    c.mapTileProxyHostnameLookup = ui->chkMapTileProxyHostNameLookup->isChecked();
    c.mapBingImagery = numberOf(ui->cboMapBingImagery);
    // No selection has no item data, and its string form is empty, so the config then gets an
    // empty code.
    c.mapBingCulture = ui->cboMapBingCulture->currentData().toString();
    c.mapBingTileDir = toAppRelativePath(ui->edtMapBingTileDir->text());
    c.mapBingSaveTileFiles = ui->chkMapBingSaveTileFiles->isChecked();
    c.mapBingOfflinePriority = ui->chkMapBingOfflinePriority->isChecked();
    c.mapBingOfflineOnly = ui->chkMapBingOfflineOnly->isChecked();
    // The echo mode affects the display alone; text() returns the real key while the field is
    // masked.
    c.mapOpenAipApiKey = ui->edtMapOpenAipApiKey->text();
    c.mapOpenAipTileDir = toAppRelativePath(ui->edtMapOpenAipTileDir->text());
    c.mapOpenAipSaveTileFiles = ui->chkMapOpenAipSaveTileFiles->isChecked();
    c.mapOpenAipOfflinePriority = ui->chkMapOpenAipOfflinePriority->isChecked();
    c.mapOpenAipOfflineOnly = ui->chkMapOpenAipOfflineOnly->isChecked();
    c.mapGoogleLayer = numberOf(ui->cboMapGoogleLayer);
    c.mapGoogleHostLanguage = ui->cboMapGoogleLanguage->currentData().toString();
    c.mapGoogleGeographyLocation = ui->cboMapGoogleLocation->currentData().toString();
    c.mapGoogleHiDpiTiles = ui->chkMapGoogleHiDpi->isChecked();
    c.mapGoogleTileDir = toAppRelativePath(ui->edtMapGoogleTileDir->text());
    c.mapGoogleSaveTileFiles = ui->chkMapGoogleSaveTileFiles->isChecked();
    c.mapGoogleOfflinePriority = ui->chkMapGoogleOfflinePriority->isChecked();
    c.mapGoogleOfflineOnly = ui->chkMapGoogleOfflineOnly->isChecked();
    c.mapTiandituLayer = numberOf(ui->cboMapTiandituLayer);
    c.mapTiandituApiKey = ui->edtMapTiandituApiKey->text();
    c.mapTiandituTileDir = toAppRelativePath(ui->edtMapTiandituTileDir->text());
    c.mapTiandituSaveTileFiles = ui->chkMapTiandituSaveTileFiles->isChecked();
    c.mapTiandituOfflinePriority = ui->chkMapTiandituOfflinePriority->isChecked();
    c.mapTiandituOfflineOnly = ui->chkMapTiandituOfflineOnly->isChecked();
    c.mapFaaChart = numberOf(ui->cboMapFaaChart);
    c.mapFaaTileDir = toAppRelativePath(ui->edtMapFaaTileDir->text());
    c.mapFaaSaveTileFiles = ui->chkMapFaaSaveTileFiles->isChecked();
    c.mapFaaOfflinePriority = ui->chkMapFaaOfflinePriority->isChecked();
    c.mapFaaOfflineOnly = ui->chkMapFaaOfflineOnly->isChecked();
}

// Switches how a key is displayed and leaves its text alone. The clear button is offered while the
// key is readable, so a masked key cannot be wiped by one click on it. The icon follows the state:
// an open eye when shown, a crossed one when masked.
void ConfigWindow::revealKey(QLineEdit* edit, QPushButton* button, bool show)
{
    edit->setEchoMode(show ? QLineEdit::Normal : QLineEdit::Password);
    edit->setClearButtonEnabled(show);
    button->setIcon(QIcon(show ? QStringLiteral(":/resource/icons/bootstrap/eye.svg")
                               : QStringLiteral(":/resource/icons/bootstrap/eye-slash.svg")));
}

// Driven by the toggle button, and by setTiles when it unchecks that button.
void ConfigWindow::showMapOpeAipApiKey(bool show)
{
    revealKey(ui->edtMapOpenAipApiKey, ui->btnMapOpenAipApiKey, show);
}

void ConfigWindow::showMapTiandituApiKey(bool show)
{
    revealKey(ui->edtMapTiandituApiKey, ui->btnMapTiandituApiKey, show);
}

// The directory slots differ just in the field and the dialog title they pass on. The field is
// where the path lives until getTiles reads it, so nothing reaches the config from here.
void ConfigWindow::selectMapTileCacheDir()
{
    selectDirectory(ui->edtMapTileCacheDir, tr("Select Tile Maps Cache Directory"));
}

void ConfigWindow::selectMapBingTileDir()
{
    selectDirectory(ui->edtMapBingTileDir, tr("Select Bing Maps Tile Files Directory"));
}

void ConfigWindow::selectMapGoogleTileDir()
{
    selectDirectory(ui->edtMapGoogleTileDir, tr("Select Google Maps Tile Files Directory"));
}

void ConfigWindow::selectMapOpenAipTileDir()
{
    selectDirectory(ui->edtMapOpenAipTileDir, tr("Select OpenAIP Tile Files Directory"));
}

void ConfigWindow::selectMapTiandituTileDir()
{
    selectDirectory(ui->edtMapTiandituTileDir, tr("Select Map World Tile Files Directory"));
}

void ConfigWindow::selectMapFaaTileDir()
{
    selectDirectory(ui->edtMapFaaTileDir, tr("Select FAA Charts Tile Files Directory"));
}

// The adjacent literals join into one string, and that whole string is the key for its
// translation. Changing a single word therefore makes existing translations of the hint stop
// matching.
void ConfigWindow::showMapTiandituApiKeyInfo()
{
    showInfoTip(ui->btnMapTiandituApiKeyInfo, tr("<p>Map World (Tianditu) map services require an "
                                                 "API key. Register an account on the Tianditu "
                                                 "official website (<u>www.tianditu.gov.cn</u>), "
                                                 "then create an application of the server type in "
                                                 "the developer console to obtain a key, and paste "
                                                 "it into the <b>API Key</b> field.</p>"));
}

// Both paragraphs form a single translation entry, so they are translated and changed together.
void ConfigWindow::showMapFaaChartInfo()
{
    showInfoTip(
        ui->btnMapFaaChartInfo,
        tr("<p>FAA charts cover the United States, its territories and adjacent oceanic regions. "
           "Areas outside "
           "this coverage are displayed blank.</p><p>These charts are provided for geographical "
           "reference "
           "only, and must not be used for separation assurance, navigation decisions or terrain "
           "warning.</p>"));
}
