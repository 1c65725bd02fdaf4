/*
 * Defines the registry of consolidated debts and runs the monthly interest entries of one debt.
 * registroDividaConsolidada() returns a RegistryDef whose queries, fields and callbacks act on the
 * Registry they are handed; its interest button stores the current debt in dividaSelecionada() and
 * then asks for the interest window. JurosDivida works on two datasets of a TDMCadastro: abrir()
 * loads them, incluir() or alterar() starts an edit, and gravar() or cancelar() goes back to list
 * mode. The account list is switched between queries, so voltar() has to put the debt accounts
 * back at the end.
 */
#include "registries/CadastroDividaConsolidada.h"

#include "core/Contexto.h"
#include "core/Currency.h"
#include "core/Interaction.h"
#include "db/FalhaBanco.h"
#include "registries/Registry.h"
#include "registries/TDMCadastro.h"

#include <QDate>

namespace tavrin {

namespace {

const QString kSqlListaDividas = QStringLiteral(R"(select * from TBDIVIDACONSOLIDADA order by NUMERO, ANO)");
// A debt is repeated only when number and year both match: term 12 of 2020 and term 12 of 2021 can
// stand side by side.
const QString kSqlDuplicado =
    QStringLiteral(R"(select count(*) from TBDIVIDACONSOLIDADA where NUMERO = :numero and ANO = :ano)");
const QString kSqlMesmoTipo = QStringLiteral(R"(select count(*) from TBDIVIDACONSOLIDADA where TIPO = :tipo)");
// On an empty table max() is null, coalesce turns it into 0 and the first debt gets 1; after 41
// comes 42. The number is read, not reserved.
const QString kSqlProximaDivida = QStringLiteral(R"(select coalesce(max(ID_DIVIDA), 0) + 1 from TBDIVIDACONSOLIDADA)");
const QString kSqlApagarJuros = QStringLiteral(R"(delete from TBJUROS_DIVIDA where ID_DIVIDA = :id)");
// The code is compared as text, so its first digit decides: a bookable 218810000 is listed,
// 311110000 is not.
const QString kSqlContasDivida = QStringLiteral(
    R"(select * from TBCONTABIL_PCASP where ESCRITURACAO = 'S' and CODIGO < '300000000' order by CODIGO)");
const QString kSqlContasPadraoDivida = QStringLiteral(R"(select * from TBCONTABIL_PCASP order by CODIGO)");
const QString kSqlJuros = QStringLiteral(R"(select * from TBJUROS_DIVIDA where ID_DIVIDA = :divida order by ID)");
const QString kSqlProximoJuros = QStringLiteral(R"(select coalesce(max(ID), 0) + 1 from TBJUROS_DIVIDA)");

// The accounts that may take a debt's interest: these prefixes and codes, bookable.
const QStringList kPrefixosJuros5 = {"34111", "34113", "34114", "34115", "34121", "34131", "34133", "34134", "34135",
                                     "34141", "34181", "34183", "34184", "34185", "34191", "34211", "34213", "34214",
                                     "34215", "34221", "34911", "34913", "34914", "34915", "44111", "44113", "44114",
                                     "44115", "44121", "44123", "44124", "44125", "44131", "44133", "44134", "44135",
                                     "44141", "44211", "44213", "44214", "44215", "44221", "44511", "44521"};
// Compared with the first seven characters, so a narrower branch than the five-digit prefixes:
// 3431101 takes 343110100 but not 343110200.
const QStringList kPrefixosJuros7 = {"3431101", "3431301", "3431401", "3431501", "3432101", "3433101", "3433301",
                                     "3433401", "3433501", "3434101", "4425202", "4431101", "4431301", "4431401",
                                     "4431501", "4432101", "4433101", "4433301", "4433401", "4433501", "4434101"};
const QStringList kContasJuros9 = {"343910170", "343930170", "343930171", "443910170", "443930170", "443930171"};

// The list is fixed by the program: the text is built from the constants above, never from input.
QString sqlContasJuros()
{
    auto lista = [](const QStringList& l) {
        return QStringLiteral("'") + l.join(QStringLiteral("', '")) + QStringLiteral("'");
    };
    // The three lists go into one arg() call, which fills %1, %2 and %3 in a single pass without
    // scanning the inserted text again.
    return QStringLiteral(
               "select * from TBCONTABIL_PCASP where ESCRITURACAO = 'S' and (substring(CODIGO from 1 for 5) in (%1)"
               " or substring(CODIGO from 1 for 7) in (%2) or CODIGO in (%3)) order by CODIGO")
        .arg(lista(kPrefixosJuros5), lista(kPrefixosJuros7), lista(kContasJuros9));
}

// The competência is month then year, mmaaaa: 032021 gives 2021.
QString exercicio()
{
    return ctx().CompetenciaAtual.mid(2, 4);
}

CampoRegistro lookup(const QString& nome, const QString& rotulo, const QString& dataset, const QString& chave,
                     const QString& texto)
{
    CampoRegistro c = campoRegistro(nome, rotulo, Entrada::Lookup);
    c.lookupDataset = dataset;
    c.lookupChave = chave;
    c.lookupTexto = texto;
    return c;
}

// Serves twice: as the registry's next code and again in antesGravar, just before a new debt is
// saved.
int proximaDivida(Registry& r)
{
    return int(r.banco().value(kSqlProximaDivida).asInteger());
}

// The selection is stored before the window is asked for, because the window takes its debt from
// there. With no row to stand on, the earlier selection is left as it was.
void abrirJuros(Registry& r)
{
    if (!r.dados().active() || r.dados().isEmpty())
        return;
    dividaSelecionada() = {int(r.valor(QStringLiteral("ID_DIVIDA")).asInteger()), r.texto(QStringLiteral("ORIGEM"))};
    if (r.abrirJanela)
        r.abrirJanela(QStringLiteral("TFrmJurosDivida"));
}

} // namespace

// TIPO counts from 1 and the list from 0: 1 gives INSS, 9 gives Outros. A number outside the list,
// such as 12, is shown as it is.
QString perguntaMesmoTipoDivida(int tipo)
{
    const QString texto = tipo >= 1 && tipo <= kTiposDivida.size() ? kTiposDivida[tipo - 1] : QString::number(tipo);
    return QStringLiteral("Já existe o Tipo da Dívida ") + texto + QStringLiteral(" cadastrada no sistema.") +
           QStringLiteral("\r\r") + QStringLiteral("Deseja realmente incluir?");
}

QString msgAnoDividaSuperior(const QString& ano)
{
    return QStringLiteral("O ano de referência não pode ser superior a ao exercício de ") + ano + QStringLiteral(".");
}

// One instance for the whole program, created on first use with id 0; callers assign through the
// reference.
DividaSelecionada& dividaSelecionada()
{
    static DividaSelecionada d;
    return d;
}

// The callbacks capture nothing: whatever they read or change belongs to the Registry passed in,
// so the definition carries no state of an open window.
RegistryDef registroDividaConsolidada()
{
    RegistryDef d;
    d.classe = QStringLiteral("TFrmCadDividaConsolidada");
    d.caption = QStringLiteral("Cadastro da Dívida Consolidada");
    d.abaLista = QStringLiteral("Dívida Consolidada");
    d.tabela = QStringLiteral("TBDIVIDACONSOLIDADA");
    d.dataset = QStringLiteral("cdsTBDividaConsolidada");
    d.codigo = QStringLiteral("ID_DIVIDA");
    d.descricao = QStringLiteral("ORIGEM");
    d.codigoInteiro = true;
    d.larguraCodigo = 4;
    d.semQuebra = true;
    d.incluirRecarrega = false;
    d.alterarRecarrega = false;
    d.sqlLista = kSqlListaDividas;
    d.sqlDuplicado = kSqlDuplicado;
    // The names must match the placeholders of kSqlDuplicado.
    d.parametros = [](Registry& r) {
        return db::Params{{QStringLiteral("numero"), r.texto(QStringLiteral("NUMERO"))},
                          {QStringLiteral("ano"), r.texto(QStringLiteral("ANO"))}};
    };
    d.msgDuplicado = kMsgDividaJaCadastrada;
    d.msgCodigoAusente = kMsgDividaNaoCadastrada;
    d.msgInvalido = kMsgDividaInvalida;
    d.msgRecusa = kMsgDividaReferenciada;
    d.aposRecusa = RegistryDef::AposRecusa::Recarregar;
    // The debt's columns under the table's titles (the kind and the date
    // are read in the maintenance tab).
    d.grade = {{"ID_DIVIDA", "Identificador", "0000"},
               {"UND_GESTORA", "Unid. Gestora", {}},
               {"NUMERO", "Termo de Parcelamento", {}},
               {"ANO", "Ano ref.", {}},
               {"ORIGEM", "Origem da Dívida", {}},
               {"CONTABIL_PCASP", "Conta Contabil PCASP", {}},
               {"VALOR_PRINCIPAL", "Valor Principal", "#,##0.00"},
               {"VALOR_ENTE", "Valor Ente", "#,##0.00"},
               {"VALOR_SEGURADO", "Valor Segurado", "#,##0.00"},
               {"VALOR_ACRESCIMOS", "Valor do Acréscimo", "#,##0.00"},
               {"VALOR_CANCELADO", "Valor Cancelado", "#,##0.00"},
               {"INDICE_ATUALIZACAO", "Índice de Atualização", "#,##0.00"},
               {"FORNECEDOR", "C.P.F./C.N.P.J", {}},
               {"NUMERO_PARCELAS", "Nº de Parcelas", {}},
               {"DIA_VENCIMENTO", "Dia de Vencimento", {}},
               {"DESCRICAO", "Descrição", {}}};
    CampoRegistro tipo = campoRegistro("TIPO", kRotuloTipoDivida + u'*', Entrada::Radio);
    tipo.textos = kTiposDivida;
    // The stored values run parallel to the captions, "1" for INSS up to "9" for Outros.
    // Reordering the captions would give the debts already stored another kind.
    for (int i = 1; i <= kTiposDivida.size(); ++i)
        tipo.valores << QString::number(i);
    // The account by its code: the list shows each code, F1 the chart to pick from.
    CampoRegistro conta = lookup("CONTABIL_PCASP", kRotuloContaDivida + u'*', "cdsContasPCASP", "CODIGO", "DESCRICAO");
    conta.lookupComCodigo = true;
    conta.janelaF1 = QStringLiteral("TFrmContabilPCASP");
    CampoRegistro identificador = campoRegistro("ID_DIVIDA", "Identificador", Entrada::Digitos, 4);
    identificador.zeros = 4;
    d.campos = {identificador,
                lookup("UND_GESTORA", kRotuloUnidadeDivida + u'*', "tbEmpresa", "UND_GESTORA", "RAZSOC"),
                campoRegistro("NUMERO", kRotuloNumeroDivida + u'*', Entrada::Maiuscula, 15),
                campoRegistro("DATA", kRotuloDataDivida + u'*', Entrada::Data),
                campoRegistro("ANO", kRotuloAnoDivida + u'*', Entrada::Digitos, 4),
                campoRegistro("ORIGEM", kRotuloOrigemDivida + u'*', Entrada::Maiuscula, 120),
                tipo,
                conta,
                campoRegistro("VALOR_PRINCIPAL", QString(kRotuloPrincipalDivida).trimmed() + u'*', Entrada::Dinheiro),
                campoRegistro("VALOR_ENTE", "Valor (Ente)", Entrada::Dinheiro),
                campoRegistro("VALOR_SEGURADO", "Valor (Segurado)", Entrada::Dinheiro),
                campoRegistro("VALOR_ACRESCIMOS", "Valor (Acréscimos)", Entrada::Dinheiro),
                campoRegistro("VALOR_CANCELADO", "Valor CANCELADO", Entrada::Dinheiro),
                campoRegistro("INDICE_ATUALIZACAO", "Índice de Atualização", Entrada::Dinheiro),
                lookup("FORNECEDOR", kRotuloCredorDivida + u'*', "cdsCredores", "CPFCNPJ", "NOME"),
                campoRegistro("NUMERO_PARCELAS", kRotuloParcelasDivida + u'*', Entrada::Digitos, 4),
                campoRegistro("DIA_VENCIMENTO", kRotuloVencimentoDivida + u'*', Entrada::Digitos, 2),
                campoRegistro("DESCRICAO", kRotuloDescricaoDivida + u'*', Entrada::Memo, 255)};
    // What the save rules refuse the debt without: every field
    // but the identifier and the four values other than the principal.
    for (CampoRegistro& c : d.campos)
        c.obrigatorio = c.nome != QLatin1String("ID_DIVIDA") && c.nome != QLatin1String("VALOR_ENTE") &&
                        c.nome != QLatin1String("VALOR_SEGURADO") && c.nome != QLatin1String("VALOR_ACRESCIMOS") &&
                        c.nome != QLatin1String("VALOR_CANCELADO") && c.nome != QLatin1String("INDICE_ATUALIZACAO");
    d.botoes = {{QStringLiteral("btnJuros"), QStringLiteral("&Juros da Dívida "), true, abrirJuros}};
    d.focoInclusao = QStringLiteral("NUMERO");
    d.focoAlteracao = QStringLiteral("DATA");
    // Narrows the chart to the debt accounts while this registry is open; the creditors and
    // managing units open with the text they already have.
    d.aoAbrir = [](Registry& r) {
        r.lista(QStringLiteral("cdsContasPCASP")).reopen(kSqlContasDivida);
        r.lista(QStringLiteral("cdsCredores")).open();
        r.lista(QStringLiteral("tbEmpresa")).open();
    };
    // Undoes aoAbrir. The chart is closed before its text is replaced and is not opened again, so
    // its next opening with the standing text reads all accounts instead of the debt accounts
    // alone.
    d.aoFechar = [](Registry& r) {
        db::Dataset& contas = r.lista(QStringLiteral("cdsContasPCASP"));
        contas.close();
        contas.setCommandText(kSqlContasPadraoDivida);
        r.lista(QStringLiteral("cdsCredores")).close();
        r.lista(QStringLiteral("tbEmpresa")).close();
    };
    d.proximoCodigo = proximaDivida;
    // Starting values of a new debt: with competência 032021 the year is 2021, the kind 9
    // (Outros), one instalment, due on day 10. The six amounts get an explicit zero. The
    // identifier is locked because antesGravar assigns it.
    d.aoIncluir = [](Registry& r) {
        r.habilitar(QStringLiteral("ID_DIVIDA"), false);
        r.definir(QStringLiteral("ANO"), exercicio());
        r.definir(QStringLiteral("TIPO"), 9);
        r.definir(QStringLiteral("NUMERO_PARCELAS"), 1);
        r.definir(QStringLiteral("DIA_VENCIMENTO"), 10);
        r.definir(QStringLiteral("DESCRICAO"), kDescricaoDividaPadrao);
        for (const char* c : {"VALOR_PRINCIPAL", "VALOR_ENTE", "VALOR_SEGURADO", "VALOR_ACRESCIMOS", "VALOR_CANCELADO",
                              "INDICE_ATUALIZACAO"})
            r.definir(QString::fromLatin1(c), Currency());
    };
    // A year after the current one is put back: in 2021, 2022 becomes 2021 while 2019 stays. An
    // empty box reads as 0 and passes here; the mandatory-field rule deals with it. The cursor
    // returns only during an inclusion.
    d.aoSair[QStringLiteral("ANO")] = [](Registry& r) {
        const QString ano = r.texto(QStringLiteral("ANO"));
        if (ano.toInt() > exercicio().toInt()) {
            ui().warning(msgAnoDividaSuperior(exercicio()), kCaptionSistema);
            r.definir(QStringLiteral("ANO"), exercicio());
            if (r.modo() == Registry::Modo::Inclusao)
                r.focar(QStringLiteral("ANO"));
        }
    };
    // The fields are the table's save rules, the first at fault (in the
    // Part's order of the tests) named; an empty list of creditors or
    // managing units says what to register.
    d.valido = [](Registry&) { return true; };
    // Adds a note only when the refused column is picked from a list that has no rows; an empty
    // text means there is nothing to add.
    d.notaRecusaRegra = [](Registry& r, const QString& coluna) {
        if (coluna == u"FORNECEDOR" && r.lista(QStringLiteral("cdsCredores")).isEmpty())
            return kMsgDividaSemCredores;
        if (coluna == u"UND_GESTORA" && r.lista(QStringLiteral("tbEmpresa")).isEmpty())
            return kMsgDividaSemUnidades;
        return QString();
    };
    // Lets the debt through at once when no stored debt has its kind; otherwise the answer
    // decides. On a No the registry is left through sair() before false is returned.
    d.confirmar = [](Registry& r) {
        const int tipo = int(r.valor(QStringLiteral("TIPO")).asInteger());
        if (r.banco().value(kSqlMesmoTipo, {{QStringLiteral("tipo"), tipo}}).asInteger() == 0)
            return true;
        if (ui().question(kCaptionSistema, perguntaMesmoTipoDivida(tipo)))
            return true;
        r.sair();
        return false;
    };
    // The number is taken again at the last moment, since another workstation may have saved a
    // debt since it was first read. An altered debt keeps its own, because its interest rows point
    // to it through ID_DIVIDA.
    d.antesGravar = [](Registry& r) {
        if (r.modo() == Registry::Modo::Inclusao)
            r.definir(QStringLiteral("ID_DIVIDA"), proximaDivida(r));
    };
    // The interest entries go with their debt, or stay with it.
    d.excluirJunto = [](Registry& r, db::Transaction& t) {
        // This has to run on t: on a transaction of its own, the interest rows would stay deleted
        // even if the debt's deletion were rolled back.
        r.banco().execute(kSqlApagarJuros, {{QStringLiteral("id"), r.valor(QStringLiteral("ID_DIVIDA"))}}, &t);
    };
    return d;
}

JurosDivida::JurosDivida(int idDivida, QString origem)
    : dm_(TDMCadastro::criar()), idDivida_(idDivida), origem_(std::move(origem))
{}

// voltar() talks to the database and may throw; an exception leaving a destructor would end the
// program, so it stops here.
JurosDivida::~JurosDivida()
{
    try {
        voltar();
    } catch (...) {}
}

QString JurosDivida::titulo() const
{
    return QStringLiteral("Dívida: ") + QString::number(idDivida_) + QStringLiteral(" - ") + origem_;
}

db::Dataset& JurosDivida::dados() const
{
    return dm_->cdsTBJuros_Divida;
}
db::Dataset& JurosDivida::contas() const
{
    return dm_->cdsContasPCASP;
}

// Loads this debt's entries from scratch; gravar() also calls it to get back to the stored rows
// after a failure. The old parameters are cleared before the debt's number is bound to :divida.
void JurosDivida::abrir()
{
    modo_ = Modo::Lista;
    db::Dataset& d = dados();
    d.close();
    d.clearParams();
    d.setParam(QStringLiteral("divida"), idDivida_);
    d.reopen(kSqlJuros);
    d.setUpdateTable(QStringLiteral("TBJUROS_DIVIDA"));
    // The entries under the captions of their inputs; the debt is in the
    // window's title and the stamps stay out, as in the debts' list.
    Registry::rotularColunas(d, {{"ID", "Identificador", "000"},
                                 {"MMAA", "Mês e ano (mmaaaa)", {}},
                                 {"VALOR", "Valor R$", "#,##0.00"},
                                 {"CONTABIL_PCASP", kRotuloContaJuros, {}}});
    // From here the account list holds the interest accounts, which escolherConta() searches,
    // until voltar() changes it back.
    contas().reopen(sqlContasJuros());
}

// Starts an entry with the debt, the active competência and a zero value. The ID stays open until
// gravar(), and the zero has to be replaced, since gravar() refuses a value that is not above it.
bool JurosDivida::incluir()
{
    if (!dados().active())
        return false;
    modo_ = Modo::Inclusao;
    dados().append();
    dados().setValue(QStringLiteral("ID_DIVIDA"), idDivida_);
    dados().setValue(QStringLiteral("MMAA"), ctx().CompetenciaAtual);
    dados().setValue(QStringLiteral("VALOR"), Currency());
    return true;
}

bool JurosDivida::alterar()
{
    if (!dados().active() || dados().isEmpty())
        return false;
    modo_ = Modo::Alteracao;
    dados().edit();
    return true;
}

void JurosDivida::definir(const QString& coluna, const db::Value& v)
{
    dados().setValue(coluna, v);
}

db::Database& JurosDivida::banco() const
{
    return dm_->database();
}

// Takes effect only while an entry is being edited. Codes are compared without surrounding blanks,
// but the entry receives the value exactly as the list holds it.
bool JurosDivida::escolherConta(const QString& codigo)
{
    const QString escolhido = codigo.trimmed();
    if (escolhido.isEmpty() || modo_ == Modo::Lista)
        return false;
    // Reads the list again with the text it already has, so an account added in the chart window
    // meanwhile can be found.
    contas().reopen(contas().commandText());
    const int chave = contas().fieldIndex(QStringLiteral("CODIGO"));
    for (int i = 0; i < contas().recordCount(); ++i)
        if (contas().valueAt(i, chave).asString().trimmed() == escolhido) {
            definir(QStringLiteral("CONTABIL_PCASP"), contas().valueAt(i, chave));
            return true;
        }
    ui().warning(msgCodigoForaDaLista(escolhido, kRotuloContaJuros), kCaptionSistema);
    return false;
}

QString JurosDivida::texto(const QString& coluna) const
{
    return dados().value(coluna).asString().trimmed();
}

// With 032021 active, 032020 is refused for its year, 132021 for its month, and 042021 is
// accepted, with a warning if avisarDiferenca is set. Letters in the month read as 0 and are
// refused. gravar() passes false so that the warning given on leaving the box is not repeated.
bool JurosDivida::mesValido(bool avisarDiferenca)
{
    const QString mmaa = texto(QStringLiteral("MMAA"));
    // The year and the month are checked before the warning about another
    // competência, so an impossible month is not first announced as a change.
    if (mmaa.mid(2) != exercicio()) {
        ui().error(kMsgAnoCompetenciaJuros);
        return false;
    }
    const int mes = mmaa.left(2).toInt();
    if (mmaa.size() != 6 || mes < 1 || mes > 12) {
        ui().error(kMsgMesCompetenciaJuros);
        return false;
    }
    if (avisarDiferenca && mmaa != ctx().CompetenciaAtual)
        ui().warning(kMsgCompetenciaDiferente.arg(mmaa), kCaptionSistema);
    return true;
}

bool JurosDivida::sairMes()
{
    return modo_ == Modo::Lista || mesValido(true);
}

// Zero and negative values are both refused: -5 is replaced by 0 and the cursor goes back.
bool JurosDivida::sairValor()
{
    if (modo_ == Modo::Lista)
        return true;
    if (dados().value(QStringLiteral("VALOR")).asCurrency() > Currency())
        return true;
    ui().warning(kMsgValorJurosZero, kCaptionSistema);
    dados().setValue(QStringLiteral("VALOR"), Currency());
    return false;
}

// Checks the account, the completeness and the month, then asks for confirmation. Up to that point
// a refusal returns false with the edit still open, so the user can correct it and save again.
bool JurosDivida::gravar()
{
    if (modo_ == Modo::Lista)
        return false;
    bool valido = true;
    const QString conta = texto(QStringLiteral("CONTABIL_PCASP"));
    // An empty account fails this test as well, so it brings the group warning first and then the
    // general one below.
    if (!conta.startsWith(QLatin1Char('3')) && !conta.startsWith(QLatin1Char('4'))) {
        ui().warning(kMsgContaJurosGrupo, kCaptionSistema);
        valido = false;
    }
    if (!valido || texto(QStringLiteral("MMAA")).size() != 6 ||
        dados().value(QStringLiteral("VALOR")).asCurrency() <= Currency() || conta.isEmpty()) {
        ui().warning(kMsgJurosInvalido, kCaptionAtencao);
        return false;
    }
    // A month the box would have refused is refused here too.
    if (!mesValido(false))
        return false;
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    db::Database& banco = dm_->database();
    dados().setValue(QStringLiteral("OPERADOR"), ctx().CpfOperador);
    dados().setValue(QStringLiteral("DATACAD"), QDate::currentDate());
    const bool novo = modo_ == Modo::Inclusao;
    // Kept before the write because, on failure, abrir() reloads the dataset and the message still
    // needs the month that was typed.
    const QString mmaa = texto(QStringLiteral("MMAA"));
    try {
        // The new ID is read on the same transaction that writes the row.
        banco.atomically([&](db::Transaction& t) {
            // An altered entry keeps its ID: the journal refers to it.
            if (novo)
                dados().setValue(QStringLiteral("ID"), banco.value(kSqlProximoJuros, {}, &t));
            if (dados().state() != db::Dataset::State::Browse)
                dados().post();
            dados().applyUpdates(db::Dataset::ApplyMode::AllOrNothing, &t);
        });
    } catch (const db::DbError& e) {
        // Drops the pending change before abrir() reads the stored rows; the message comes last,
        // over a list that is already restored.
        dados().cancelUpdates();
        modo_ = Modo::Lista;
        abrir();
        ui().error(QStringLiteral("Os juros de ") + mmaa + QStringLiteral(" da dívida ") + QString::number(idDivida_) +
                   QStringLiteral(" não foram gravados: ") + db::motivoFalhaBanco(e, &banco));
        return false;
    }
    modo_ = Modo::Lista;
    return true;
}

// Can be called with no edit open: the dataset is only cancelled outside Browse, and the mode
// returns to the list either way.
void JurosDivida::cancelar()
{
    if (dados().active() && dados().state() != db::Dataset::State::Browse)
        dados().cancel();
    modo_ = Modo::Lista;
}

// Works from the list only, not during an edit. deleteRecord() takes the row out of the dataset
// and applyUpdates() sends the deletion; if the database refuses, cancelUpdates() brings the row
// back.
bool JurosDivida::excluir()
{
    if (modo_ != Modo::Lista || !dados().active() || dados().isEmpty())
        return false;
    if (!ui().question(kCaptionSistema, kMsgConfirmaExclusaoJuros))
        return false;
    try {
        dm_->database().atomically([&](db::Transaction& t) {
            dados().deleteRecord();
            dados().applyUpdates(db::Dataset::ApplyMode::AllOrNothing, &t);
        });
    } catch (const db::DbError&) {
        dados().cancelUpdates();
        ui().message(kCaptionAtencao, kMsgJurosReferenciado, MsgIcon::Error);
        return false;
    }
    dados().refresh();
    return true;
}

// The edit is cancelled before the dataset closes. Parameter and text are reset because the
// dataset belongs to the data module and can be opened again for something else. The accounts are
// read again only if still open, so a list already closed stays closed.
void JurosDivida::voltar()
{
    cancelar();
    dados().close();
    dados().clearParams();
    dados().restoreDefaultCommandText();
    if (contas().active())
        contas().reopen(kSqlContasDivida);
}

} // namespace tavrin
