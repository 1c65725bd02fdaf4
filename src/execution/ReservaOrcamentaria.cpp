/*
 * Keeps the budget reservations: lists them, and includes, changes or deletes one through a single
 * dataset. The mode, the appropriation found and its balance are shared by the methods: incluir or
 * alterar opens the edit, a localizar call fills the classification and the balance, the sair
 * methods hold the typed values to their limits, and gravar checks, asks and writes. Saving and
 * deleting depend on the access level, and both saving and cancelling lead back to the list mode.
 */
#include "execution/ReservaOrcamentaria.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "db/DataModule.h"
#include "db/Query.h"
#include "planning/SaldoDotacao.h"
#include "treasury/TdmFinanceiroAux.h"

namespace tavrin {

namespace {

const QString kOrdemLista = QStringLiteral(" order by orgao, programa, ndesp, fonte");
const QString kSqlTodas = QStringLiteral("select * from tbReservaOrc") + kOrdemLista;
const QString kSqlPorAcao = QStringLiteral("select * from tbReservaOrc where acao = :texto") + kOrdemLista;
const QString kSqlPorCodigoReserva = QStringLiteral("select * from tbReservaOrc where codigo = :codigo") + kOrdemLista;
const QString kSqlPorProcesso = QStringLiteral(
    "select * from tbReservaOrc where processo = :texto order by processo, orgao, programa, ndesp, fonte");
const QString kSqlMaiorCodigoReserva = QStringLiteral("select max(CODIGO) from TBRESERVAORC");

// copiarDotacao pairs these names by position with the values of the appropriation, so the order
// here and there must stay the same.
const char* const kClassificacao[] = {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"};

// Trimmed because fixed-width columns can come padded with blanks; a field holding only blanks
// then counts as empty.
QString campo(const db::Dataset& ds, const char* c)
{
    return ds.value(QString::fromLatin1(c)).asString().trimmed();
}

} // namespace

ContextoReserva ContextoReserva::atual()
{
    return {ctx().CompetenciaAtual, ctx().UnidadeGestora, ctx().CpfOperador, ctx().NivelAcesso};
}

bool nivelReservaPermitido(int nivel)
{
    return nivel == 1 || nivel == 2;
}

// The database and the dataset are both obtained from the data module, so dm_ has to be
// initialised before them.
CadastroReservaOrc::CadastroReservaOrc(ContextoReserva contexto)
    : ctx_(std::move(contexto)), dm_(TdmFinanceiroAux::criar()), banco_(dm_->database()), ds_(dm_->cdsTBReservaOrc)
{
    // The fields are declared only when the dataset has none; one that already has them keeps its
    // fields, labels and formats.
    if (ds_.fieldCount() == 0) {
        using T = db::FieldType;
        db::declareFields(ds_, {{"CODIGO", T::Integer},
                                {"ORGAO", T::FixedChar, 5},
                                {"FUNCAO", T::FixedChar, 2},
                                {"SUBFUNCAO", T::FixedChar, 3},
                                {"PROGRAMA", T::FixedChar, 4},
                                {"ACAO", T::FixedChar, 4},
                                {"NDESP", T::FixedChar, 10},
                                {"FONTE", T::String, 3},
                                {"ANO", T::String, 4},
                                {"VALORRESERVA", T::Currency},
                                {"VALORLIBERADO", T::Currency},
                                {"PROCESSO", T::String, 10},
                                {"DATA", T::Date},
                                {"OPERADOR", T::String, 11},
                                {"JUSTIFICATIVA", T::String, 300}});
        // OPERADOR has no label because it is hidden below; gravar fills it from the context.
        const struct {
            const char* campo;
            const char* rotulo;
        } rotulos[] = {{"CODIGO", "Código"},
                       {"ORGAO", "Órgão"},
                       {"FUNCAO", "Função"},
                       {"SUBFUNCAO", "Subfunção"},
                       {"PROGRAMA", "Programa"},
                       {"ACAO", "Ação"},
                       {"NDESP", "Nat. Despesa"},
                       {"FONTE", "Fonte"},
                       {"ANO", "Ano"},
                       {"VALORRESERVA", "R$ Valor Reserva"},
                       {"VALORLIBERADO", "R$ Valor Liberado"},
                       {"PROCESSO", "Processo"},
                       {"DATA", "Data Reserva"},
                       {"JUSTIFICATIVA", "Justificativa"}};
        for (const auto& r : rotulos)
            ds_.field(QString::fromLatin1(r.campo)).setLabel(QString::fromUtf8(r.rotulo));
        ds_.field(QStringLiteral("OPERADOR")).setVisible(false);
        ds_.field(QStringLiteral("CODIGO")).setFormat(QStringLiteral("00000"));
        ds_.field(QStringLiteral("VALORRESERVA")).setFormat(QStringLiteral("#,##0.00"));
        ds_.field(QStringLiteral("VALORLIBERADO")).setFormat(QStringLiteral("#,##0.00"));
    }
}

// An open edit is cancelled first, then the unsent changes are dropped, and the dataset gets back
// its default command without the parameters of the last query.
CadastroReservaOrc::~CadastroReservaOrc()
{
    if (ds_.state() == db::Dataset::State::Insert || ds_.state() == db::Dataset::State::Edit)
        ds_.cancel();
    ds_.cancelUpdates();
    ds_.restoreDefaultCommandText();
    ds_.clearParams();
}

// Answers false only for an action that does not have four characters, and then the current list
// stays open as it was. A query that finds nothing still answers true.
bool CadastroReservaOrc::consultar(ConsultaReserva consulta, const QString& texto)
{
    QString sql = kSqlTodas;
    db::Params params;
    switch (consulta) {
    case ConsultaReserva::Todos:
        break;
    case ConsultaReserva::Acao:
        if (texto.size() != 4)
            return false;
        sql = kSqlPorAcao;
        params = {{QStringLiteral("texto"), texto}};
        break;
    case ConsultaReserva::Codigo: {
        // " 12 " searches for code 12. A text such as "abc" sends a null, and since an SQL
        // comparison with null is never true the list comes out empty instead of failing.
        bool numero = false;
        const int codigo = texto.trimmed().toInt(&numero);
        sql = kSqlPorCodigoReserva;
        params = {{QStringLiteral("codigo"), numero ? db::Value(codigo) : db::Value()}}; // not a number: no row
        break;
    }
    case ConsultaReserva::Processo:
        sql = kSqlPorProcesso;
        params = {{QStringLiteral("texto"), texto}};
        break;
    }
    // The dataset is closed before its command changes, and the old parameters are cleared because
    // the queries do not share the same ones.
    ds_.close();
    ds_.clearParams();
    ds_.setCommandText(sql);
    for (const auto& [nome, valor] : params)
        ds_.setParam(nome, valor);
    ds_.open();
    return true;
}

// A row can only be appended to an open dataset, so the full list is opened when there is none.
// The appropriation and balance left from an earlier row are cleared, which keeps the reserved
// value at zero until an appropriation is located.
void CadastroReservaOrc::incluir()
{
    if (!ds_.active())
        consultar(ConsultaReserva::Todos);
    modo_ = Modo::Inclusao;
    dotacao_.reset();
    saldo_ = Currency();
    ds_.append();
    ds_.setValue(QStringLiteral("VALORRESERVA"), Currency());
    ds_.setValue(QStringLiteral("VALORLIBERADO"), Currency());
}

bool CadastroReservaOrc::alterar()
{
    if (!ds_.active() || ds_.isEmpty())
        return false;
    modo_ = Modo::Alteracao;
    ds_.edit();
    // Called after edit() on purpose: copiarDotacao then sees the edit state and writes the
    // classification found back into the row. If the appropriation is not found those fields are
    // emptied, and gravar refuses the row until another one is located.
    mostrarDotacaoAtual();
    return true;
}

void CadastroReservaOrc::cancelar()
{
    if (ds_.state() == db::Dataset::State::Insert || ds_.state() == db::Dataset::State::Edit)
        ds_.cancel();
    modo_ = Modo::Lista;
    dotacao_.reset();
    saldo_ = Currency();
}

// Both searches end here. The appropriation and balance are refreshed in any state, but the row's
// fields are touched only during an insert or edit, so the same path can serve a row that is
// merely being shown. With no appropriation the classification and year are emptied and the
// balance returns to zero, so values of the previous one do not linger.
void CadastroReservaOrc::copiarDotacao(const std::optional<Dotacao>& d)
{
    dotacao_ = d;
    const bool editando = ds_.state() == db::Dataset::State::Insert || ds_.state() == db::Dataset::State::Edit;
    if (!d) {
        if (editando) {
            for (const char* c : kClassificacao)
                ds_.setValue(QString::fromLatin1(c), db::Value());
            ds_.setValue(QStringLiteral("ANO"), db::Value());
        }
        saldo_ = Currency();
        ui().warning(kMsgDotacaoOutraUnidade);
        return;
    }
    if (editando) {
        // Same order as kClassificacao, whose seven names the loop walks together with these
        // values.
        const QString valores[] = {d->orgao, d->funcao, d->subfuncao, d->programa, d->acao, d->ndesp, d->fonte};
        for (int i = 0; i < 7; ++i)
            ds_.setValue(QString::fromLatin1(kClassificacao[i]), valores[i]);
        ds_.setValue(QStringLiteral("ANO"), d->ano);
    }
    // The period is passed as "12" followed by the year, "122024" for 2024, and not as the current
    // competência.
    saldo_ = SaldoDotacao(banco_, d->orgao, d->funcao, d->subfuncao, d->programa, d->acao, d->ndesp, d->fonte,
                          QStringLiteral("12") + ano(), QString());
}

bool CadastroReservaOrc::localizarPorCodigo(const QString& codigoReduzido)
{
    copiarDotacao(dotacaoPorCodigo(banco_, ano(), ctx_.unidade, codigoReduzido));
    return dotacao_.has_value();
}

bool CadastroReservaOrc::localizarPorClassificacao(const QString& acao, const QString& ndesp, const QString& fonte)
{
    copiarDotacao(dotacaoPorClassificacao(banco_, ano(), ctx_.unidade, acao, ndesp, fonte));
    return dotacao_.has_value();
}

// Searches by action, nature and source as they stand in the current row; a row whose
// appropriation is not found raises the warning of copiarDotacao.
void CadastroReservaOrc::mostrarDotacaoAtual()
{
    if (!ds_.active() || ds_.isEmpty())
        return;
    localizarPorClassificacao(campo(ds_, "ACAO"), campo(ds_, "NDESP"), campo(ds_, "FONTE"));
}

QString CadastroReservaOrc::textoOrgao() const
{
    return dotacao_ ? QStringLiteral("Órgão: ") + dotacao_->descricaoOrgao : QStringLiteral("Órgão:");
}

QString CadastroReservaOrc::textoDotacao() const
{
    // With an appropriation the text reads, for example, "Dotação: 02001.04.122.0005": agency,
    // function, subfunction and programme.
    if (!dotacao_)
        return QStringLiteral("Dotação:");
    return QStringLiteral("Dotação: ") + dotacao_->orgao + QLatin1Char('.') + dotacao_->funcao + QLatin1Char('.') +
           dotacao_->subfuncao + QLatin1Char('.') + dotacao_->programa;
}

QString CadastroReservaOrc::textoSaldo() const
{
    return dotacao_ ? QStringLiteral("Saldo disponível R$ ") + saldo_.format() : kSaldoZero;
}

// With a balance of 1,000.00, a typed 1,200.00 is warned about and lowered to 1,000.00. Before an
// appropriation is located the balance is zero, so any positive amount is brought down to zero.
// Outside an edit there is nothing to correct and the row must not be written.
void CadastroReservaOrc::sairValorReserva()
{
    if (ds_.state() == db::Dataset::State::Inactive || ds_.state() == db::Dataset::State::Browse)
        return;
    if (ds_.value(QStringLiteral("VALORRESERVA")).asCurrency() > saldo_) {
        ui().warning(kMsgSaldoInsuficienteReserva);
        ds_.setValue(QStringLiteral("VALORRESERVA"), saldo_);
    }
}

// With 500.00 reserved, a released 700.00 becomes 500.00. The limit is read from the row at the
// moment of the call, so a later change of the reserved value needs this test again.
void CadastroReservaOrc::sairValorLiberado()
{
    if (ds_.state() == db::Dataset::State::Inactive || ds_.state() == db::Dataset::State::Browse)
        return;
    const Currency reservado = ds_.value(QStringLiteral("VALORRESERVA")).asCurrency();
    if (ds_.value(QStringLiteral("VALORLIBERADO")).asCurrency() > reservado) {
        ui().warning(kMsgLiberadoAcimaReserva);
        ds_.setValue(QStringLiteral("VALORLIBERADO"), reservado);
    }
}

// Validity is tested first, so an empty date gets its own message. With the competência "032024",
// 15/03/2024 passes and 01/04/2024 is refused.
bool CadastroReservaOrc::sairData()
{
    const QDate d = ds_.value(QStringLiteral("DATA")).asDate();
    if (!d.isValid()) {
        ui().error(kMsgDataReservaInvalida);
        return false;
    }
    if (d.toString(QStringLiteral("MMyyyy")) != ctx_.competencia) {
        ui().warning(kMsgDataForaCompetencia);
        return false;
    }
    return true;
}

// Answers the code of the saved row, or nullopt when not editing, without the access level, with
// invalid data or when the user declines. A database failure is not turned into nullopt; it
// reaches the caller as an exception.
std::optional<int> CadastroReservaOrc::gravar()
{
    if (modo_ == Modo::Lista || !nivelReservaPermitido(ctx_.nivel))
        return std::nullopt;
    ds_.setValue(QStringLiteral("OPERADOR"), ctx_.cpfOperador);
    // The released amount is held to the reserved one again here: the
    // reserved amount may have been lowered after the released one was
    // typed, and releasing more than was reserved would raise the
    // appropriation's free balance.
    sairValorLiberado();
    // The released value may be zero but the reserved one may not, and the justification needs at
    // least four characters after trimming.
    const bool valida = !campo(ds_, "ACAO").isEmpty() && !campo(ds_, "NDESP").isEmpty() &&
                        !campo(ds_, "FONTE").isEmpty() && ds_.value(QStringLiteral("DATA")).asDate().isValid() &&
                        ds_.value(QStringLiteral("VALORRESERVA")).asCurrency() > Currency() &&
                        ds_.value(QStringLiteral("VALORLIBERADO")).asCurrency() >= Currency() &&
                        campo(ds_, "JUSTIFICATIVA").size() > 3 && !campo(ds_, "PROCESSO").isEmpty() &&
                        !campo(ds_, "ORGAO").isEmpty();
    // The edit stays open after this refusal, so the user can correct the row and save again;
    // declining the question below discards it instead.
    if (!valida) {
        ui().warning(kMsgInformacoesInvalidas);
        return std::nullopt;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao)) {
        cancelar();
        return std::nullopt;
    }
    const bool inclusao = modo_ == Modo::Inclusao;
    // A change keeps the code of the row; an inclusion replaces it inside the transaction.
    int codigo = ds_.value(QStringLiteral("CODIGO")).asInt();
    try {
        banco_.atomically([&](db::Transaction& t) {
            // The code is taken inside the save's transaction, so two
            // workstations including at once do not both take the same one.
            if (inclusao) {
                // With 41 as the highest code the new row takes 42. It is read through the same
                // transaction as the insert.
                codigo = int(banco_.value(kSqlMaiorCodigoReserva, {}, &t).asInteger()) + 1;
                ds_.setValue(QStringLiteral("CODIGO"), codigo);
            }
            // The post must come before applyUpdates, which sends only the changes already posted
            // to the dataset.
            ds_.post();
            ds_.applyUpdates(db::Dataset::ApplyMode::AllOrNothing, &t);
        });
    } catch (...) {
        // The posted row would otherwise remain as a pending change and go out with the next save.
        ds_.cancelUpdates();
        modo_ = Modo::Lista;
        throw;
    }
    modo_ = Modo::Lista;
    // The list may have been filtered by a query the new row does not match, so the full list is
    // reopened before moving to it.
    if (inclusao) {
        consultar(ConsultaReserva::Todos);
        posicionar(codigo);
    }
    return codigo;
}

void CadastroReservaOrc::posicionar(int codigo)
{
    ds_.locate(QStringLiteral("CODIGO"), {db::Value(codigo)});
}

bool CadastroReservaOrc::excluir()
{
    if (!ds_.active() || ds_.isEmpty() || !nivelReservaPermitido(ctx_.nivel))
        return false;
    if (!ui().question(kCaptionAtencao, kMsgConfirmaDelecao))
        return false;
    try {
        // The deletion is local until applyUpdates sends it; the refresh then reads the list again
        // from the database.
        ds_.deleteRecord();
        ds_.applyUpdates();
        ds_.refresh();
        return true;
    } catch (const db::DbError&) {
        // Refused by the database: the row stays, nothing is said.
        ds_.cancelUpdates();
        return false;
    }
}

} // namespace tavrin
