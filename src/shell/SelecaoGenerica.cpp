/*
 * Drives one picker whose mode, fixed at construction, decides the query, the key and description
 * columns and the form of the answer. carregar must fill the list before a code search, a tick or
 * an answer can use it. Modes 1 and 2 search descriptions by querying again; modes 4 and 5 only
 * filter the loaded rows, so ticks survive a search; mode 3 shows a fixed list. respostaOk reads
 * the ticks in modes 4 and 5 and the grid's rows in the others, and fechar ends the cycle.
 */
#include "shell/SelecaoGenerica.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/Database.h"
#include "shell/Selecao.h"

#include <QRegularExpression>

namespace tavrin {

namespace {

const QString kSqlUnidades = QStringLiteral(R"(select * from TBEMPRESA %1 order by %2)");
const QString kCondGrupos =
    QStringLiteral(R"(where UND_GESTORA in (select UND_GESTORA from TBORGAO where GRUPO_CONT in (%1)))");
const QString kSqlUnidadesPorNome =
    QStringLiteral(R"(select * from TBEMPRESA where RAZSOC like :texto order by RAZSOC)");
// Both retention queries leave out the same codes, so a search cannot bring up a row that the full
// list lacks; change them together.
const QString kSqlRetencoes = QStringLiteral(R"(
    select * from TBTIPO_RETENCAO where CODIGO not in (1, 2, 3, 5) and UF = :uf order by %1)");
const QString kSqlRetencoesPorDescricao = QStringLiteral(R"(
    select * from TBTIPO_RETENCAO where CODIGO not in (1, 2, 3, 5) and DESCRICAO like :texto and UF = :uf
    order by CODIGO)");
// Creditors registered up to the competência: MMAA "MMAAAA" compared as AAAAMM.
const QString kSqlFornecedoresAteCompetencia = QStringLiteral(R"(
    select CPFCNPJ, NOME from TBFORNEC
    where substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) <= :aaaamm %1
    order by NOME)");
const QString kCondPessoaFisica = QStringLiteral("and TIPOCREDOR = '1'");

const QList<QPair<QString, QString>> kPoderesMSC = {{"20231", "Poder Legislativo - Câmara Municipal"},
                                                    {"10132", "Poder Executivo - RPPS Municipal"},
                                                    {"10131", "Poder Executivo - Prefeitura Municipal"}};

} // namespace

SelecaoGenerica::SelecaoGenerica(db::Database& banco, int modo)
    : banco_(banco), modo_(modo), lista_(QStringLiteral("cdsSelecao"))
{}

QString SelecaoGenerica::titulo() const
{
    switch (modo_) {
    case 1:
        return QStringLiteral("Unidade Gestora");
    case 2:
        return QStringLiteral("Tipo de Retenção");
    case 3:
        return QStringLiteral("Tipo Poder - MSC");
    default:
        return QStringLiteral("Fornecedores");
    }
}

QString SelecaoGenerica::legendaDescricao() const
{
    return porMarcacao() ? QStringLiteral(" Consultar por Nome ") : QStringLiteral(" Consultar por Descrição ");
}

QString SelecaoGenerica::legendaCodigo() const
{
    if (porMarcacao())
        return QStringLiteral(" Consultar por C.P.F ");
    return modo_ == 1 ? QStringLiteral(" Consultar por Und. Gestora ") : QStringLiteral(" Consultar por Código ");
}

// The key column of the mode, used both to find a typed code and to read the answer. Each name
// must be a column of the list that carregar loads.
QString SelecaoGenerica::campoCodigo() const
{
    switch (modo_) {
    case 1:
        return QStringLiteral("UND_GESTORA");
    case 2:
    case 3:
        return QStringLiteral("CODIGO");
    default:
        return QStringLiteral("CPFCNPJ");
    }
}

QString SelecaoGenerica::campoDescricao() const
{
    switch (modo_) {
    case 1:
        return QStringLiteral("RAZSOC");
    case 2:
    case 3:
        return QStringLiteral("DESCRICAO");
    default:
        return QStringLiteral("NOME");
    }
}

// A load through here replaces the rows, so in the check-box modes every tick starts again as
// false.
void SelecaoGenerica::recarregar(const QString& sql, const db::Params& params)
{
    carregarEmMemoria(lista_, banco_, sql, params, porMarcacao());
}

void SelecaoGenerica::carregar()
{
    const ContextoTrabalho& c = ctx();
    switch (modo_) {
    case 1: {
        // The operator's work groups ("1,3") become bound markers, one per group.
        QStringList marcadores;
        db::Params params;
        for (const QString& g :
             c.GruposTrabalhoOperador.split(QRegularExpression(QStringLiteral("[^0-9]+")), Qt::SkipEmptyParts)) {
            // The number is taken before the push, so marker and parameter share it: "1,3" gives
            // ":g0, :g1" with g0 = 1 and g1 = 3.
            marcadores << QStringLiteral(":g%1").arg(params.size());
            params.push_back({QStringLiteral("g%1").arg(params.size()), g.toInt()});
        }
        // Without groups the condition is left out whole, since "in ()" is not standard SQL; the
        // list then holds every unit.
        const QString cond = marcadores.isEmpty() ? QString() : kCondGrupos.arg(marcadores.join(QStringLiteral(", ")));
        recarregar(kSqlUnidades.arg(cond, ordem_ == 0 ? QStringLiteral("UND_GESTORA") : QStringLiteral("RAZSOC")),
                   params);
        break;
    }
    case 2:
        recarregar(kSqlRetencoes.arg(ordem_ == 0 ? QStringLiteral("CODIGO") : QStringLiteral("DESCRICAO")),
                   {{"uf", c.UfRetencao}});
        break;
    case 3:
        lista_.close();
        // The fields are declared on the first load only; a second load finds them still there and
        // just refills the rows.
        if (lista_.fieldCount() == 0) {
            lista_.addField(QStringLiteral("CODIGO"), db::FieldType::String, 5).setLabel(QStringLiteral("Código"));
            lista_.addField(QStringLiteral("DESCRICAO"), db::FieldType::String, 60)
                .setLabel(QStringLiteral("Descrição"));
        }
        lista_.createDataset();
        for (const auto& p : kPoderesMSC) {
            lista_.append();
            lista_.setValue(QStringLiteral("CODIGO"), p.first);
            lista_.setValue(QStringLiteral("DESCRICAO"), p.second);
            lista_.post();
        }
        lista_.first();
        break;
    default: {
        const QString aaaamm = c.CompetenciaAtual.mid(2, 4) + c.CompetenciaAtual.left(2);
        recarregar(kSqlFornecedoresAteCompetencia.arg(modo_ == 4 ? kCondPessoaFisica : QString()),
                   {{"aaaamm", aaaamm}});
        lista_.field(kCampoSelecionado).setCheckBox();
        break;
    }
    }
}

void SelecaoGenerica::filtrarDescricao(const QString& texto)
{
    switch (modo_) {
    case 1:
        recarregar(kSqlUnidadesPorNome, {{"texto", texto + u'%'}});
        break;
    case 2:
        recarregar(kSqlRetencoesPorDescricao, {{"texto", texto + u'%'}, {"uf", ctx().UfRetencao}});
        break;
    case 3:
        break;
    default: {
        // The predicate holds its own copy of the text, so it does not depend on filtro_ later. It
        // finds the text anywhere in the name, unlike the prefix searches of modes 1 and 2.
        filtro_ = modo_ == 5 ? texto.toUpper() : texto;
        const QString procurado = filtro_;
        lista_.setFilter([procurado](const db::Dataset& d) {
            return d.value(QStringLiteral("NOME")).asString().contains(procurado, Qt::CaseInsensitive);
        });
        lista_.setFiltered(!procurado.isEmpty());
        lista_.first();
        break;
    }
    }
}

// In the check-box modes a CPF is searched with the three zeros it is stored with: "12345678901"
// is looked up as "00012345678901", as long as a CNPJ. The filter goes off first, so a creditor
// hidden by a name search can still be found.
bool SelecaoGenerica::pesquisarCodigo(const QString& codigo)
{
    if (porMarcacao()) {
        lista_.setFiltered(false);
        if (!lista_.locate(QStringLiteral("CPFCNPJ"), {QStringLiteral("000") + codigo})) {
            ui().error(kMsgCpfNaoLocalizado);
            return false;
        }
        return true;
    }
    // The key has to suit the column: retention codes are numbers, the other codes text. A typed
    // text that is no number turns into 0.
    const db::Value chave = modo_ == 2 ? db::Value(codigo.toLongLong()) : db::Value(codigo);
    if (!lista_.locate(campoCodigo(), {chave})) {
        ui().error(modo_ == 1 ? kMsgUGNaoCadastrada : kMsgCodigoNaoCadastradoSelecao);
        return false;
    }
    return true;
}

bool SelecaoGenerica::pesquisarCnpj(const QString& cnpj)
{
    // A CNPJ fills the column by itself, so unlike a CPF it gets no zeros in front.
    if (!lista_.locate(QStringLiteral("CPFCNPJ"), {cnpj})) {
        ui().error(kMsgCnpjNaoLocalizado);
        return false;
    }
    return true;
}

void SelecaoGenerica::ordenar(int ordem)
{
    if (modo_ > 2)
        return;
    // The order is stored before the reload, because carregar builds the SQL from it and later
    // loads keep it. The reload also drops a description search.
    ordem_ = ordem;
    carregar();
}

void SelecaoGenerica::exibirTodos()
{
    if (modo_ == 4) {
        lista_.setFiltered(false);
        lista_.first();
    } else {
        // An empty text means all: modes 1 and 2 query again with "%", mode 5 turns its filter off
        // and mode 3 stays as it is.
        filtrarDescricao(QString());
    }
}

void SelecaoGenerica::marcarTodos(bool marcar)
{
    if (!porMarcacao())
        return;
    for (lista_.first(); !lista_.eof(); lista_.next()) {
        lista_.edit();
        lista_.setValue(kCampoSelecionado, marcar);
        lista_.post();
    }
    lista_.first();
}

bool SelecaoGenerica::selecaoAceita(const QList<int>& linhas) const
{
    // No row at all passes here; respostaOk is what refuses an empty choice.
    if (modo_ == 2 && linhas.size() > 1) {
        ui().showMessage(kMsgApenasUmaOpcao);
        return false;
    }
    return true;
}

std::optional<QString> SelecaoGenerica::respostaOk(const QList<int>& linhas)
{
    const QStringList codigos =
        porMarcacao() ? marcados(lista_, campoCodigo()) : valoresDasLinhas(lista_, linhas, campoCodigo());
    if (codigos.isEmpty()) {
        ui().error(kMsgEscolhaUmRegistro);
        return std::nullopt;
    }
    if (modo_ == 2) {
        const QString descricao = valoresDasLinhas(lista_, linhas, campoDescricao()).value(0);
        ui().info(QStringLiteral("Código selecionado: ") + codigos[0] + QStringLiteral(" - ") + descricao);
        // Mode 2 answers with the bare code, for instance 7, while the other modes return a quoted
        // list such as " '7' ".
        return codigos[0];
    }
    return listaParaSql(codigos);
}

void SelecaoGenerica::mostrarSelecionados(const QList<int>& linhas)
{
    if (porMarcacao()) {
        // This replaces the name filter and stays on after the box, so the list keeps showing only
        // ticked creditors until a search or exibirTodos resets it.
        lista_.setFilter([](const db::Dataset& d) { return d.value(kCampoSelecionado).asBool(); });
        lista_.setFiltered(true);
        lista_.first();
        QStringList texto;
        for (int i = 0; i < lista_.recordCount(); ++i)
            texto << valoresDasLinhas(lista_, {i}, "CPFCNPJ")[0] + " - " + valoresDasLinhas(lista_, {i}, "NOME")[0];
        ui().info(QStringLiteral("Fornecedores selecionados: \r\r") + texto.join(u'\r'));
        return;
    }
    if (linhas.isEmpty()) {
        ui().error(kMsgNenhumCodigo);
        return;
    }
    const QStringList codigos = valoresDasLinhas(lista_, linhas, campoCodigo());
    const QStringList nomes = valoresDasLinhas(lista_, linhas, campoDescricao());
    QStringList texto;
    for (int i = 0; i < codigos.size(); ++i)
        texto << codigos[i] + QStringLiteral(" - ") + nomes[i];
    const QString cabecalho =
        modo_ == 2 ? QStringLiteral("Código selecionado: \r\r") : QStringLiteral("Códigos selecionados: \r\r");
    ui().info(cabecalho + texto.join(u'\r'));
}

void SelecaoGenerica::fechar()
{
    // The filter goes off before the close, so a later carregar starts with all its rows in view.
    lista_.setFiltered(false);
    lista_.close();
}

} // namespace tavrin
