/*
 * Keeps the creditors of tbfornec: search, inclusion, alteration, deletion, a purge of those with
 * invalid documents and an update of chosen columns from a spreadsheet. lista() holds the rows to
 * choose from and registro() the single row being edited. incluir() or alterar() loads registro()
 * and sets the remembered document, PIS/PASEP and code; gravar() compares against them, and both
 * it and cancelar() finish in voltarLista(). A person's document is stored as 000 plus the CPF but
 * edited in documento_ without the prefix, so code that moves between the two has to add or remove
 * it.
 */
#include "registries/CadastroFornecedor.h"

#include "core/Contexto.h"
#include "core/CpfCnpj.h"
#include "kit/CampoRecusado.h"
#include "core/Interaction.h"
#include "db/FalhaBanco.h"
#include "db/Query.h"
#include "office/XlsxReader.h"
#include "registries/RegistryDef.h"
#include "registries/RegrasCadastros.h"
#include "registries/TdmFornec.h"

#include <QDate>
#include <QSet>

namespace tavrin {

namespace {

// The three searches return the same columns, because alterar() and excluir() read CODIGO and
// CPFCNPJ from whichever query filled the list.
const QString kSqlLista =
    QStringLiteral(R"(select CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from tbfornec order by NOME)");
const QString kSqlBuscaCnpj = QStringLiteral(
    R"(select CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from tbfornec where CPFCNPJ starting with :texto order by NOME)");
// The comparison is case-sensitive; buscarNome() turns the text to capitals, as definir() does
// with the stored names.
const QString kSqlBuscaNome = QStringLiteral(
    R"(select CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from tbfornec where NOME starting with :texto order by NOME)");
// A person's CPF sits in characters 4 to 14.
const QString kSqlBuscaCpf = QStringLiteral(R"(select CODIGO, NOME, CPFCNPJ, TIPOCREDOR, PISPASEP from tbfornec
 where substring(CPFCNPJ from 4 for 11) starting with :texto order by NOME)");
const QString kSqlFornecedor = QStringLiteral(R"(select * from tbfornec where CODIGO = :codigo)");
const QString kSqlDocumentoExiste = QStringLiteral(R"(select count(*) from tbfornec where CPFCNPJ = :doc)");
const QString kSqlMaiorCodigo = QStringLiteral(R"(select coalesce(max(CODIGO), 0) from tbfornec)");
const QString kSqlCodigoExiste = QStringLiteral(R"(select count(*) from tbfornec where CODIGO = :codigo)");
const QString kSqlApagarRecibo = QStringLiteral(R"(delete from TBRECIBO where CPFCNPJ = :doc)");
const QString kSqlApagarFornecedor = QStringLiteral(R"(delete from tbfornec where CODIGO = :codigo)");
// What names a creditor by its document: a creditor still named stays (only
// the commitments and the debts are bound to it by the database).
const QString kSqlFornecedorEmUso = QStringLiteral(R"(
select (select count(*) from TBEMPENHO where FORNECEDOR = :doc) + (select count(*) from TBRESTOSAPG where FORNECEDOR = :doc)
     + (select count(*) from TBCAIXA where FORNECEDOR = :doc) + (select count(*) from TBLICIFORNEC where FORNECEDOR = :doc)
     + (select count(*) from TBCONTRATO where FORNECEDOR = :doc)
     + (select count(*) from TBADITIVOLICI where FORNECEDOR = :doc)
     + (select count(*) from TBDIVIDACONSOLIDADA where FORNECEDOR = :doc)
  from RDB$DATABASE)");
const QString kSqlTodosDocumentos =
    QStringLiteral(R"(select CODIGO, CPFCNPJ, TIPOCREDOR from tbfornec order by CODIGO)");
const QString kSqlCbo = QStringLiteral(R"(select CODIGO from TBCBOSEFIP)");
const QString kSqlCategorias = QStringLiteral(R"(select CODIGO from TBCATEGORIA_TRAB)");
const QString kSqlDocumentos = QStringLiteral(R"(select CPFCNPJ from tbfornec)");

// Columns kept for persons only; definirTipo() empties them when the kind becomes 2.
const QStringList kCamposPessoa = {QStringLiteral("PISPASEP"), QStringLiteral("CTPS"), QStringLiteral("SERIE"),
                                   QStringLiteral("CBO"), QStringLiteral("CATEGORIA")};

// Removes trailing blanks only, so a padded "123  " equals "123" in comparisons while a leading
// blank is kept.
QString semBrancos(QString t)
{
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

// Reads the codes into a set once, so that the spreadsheet update can test its cells without a
// query for each. The query must return a column named CODIGO.
QSet<QString> codigos(db::Database& banco, const QString& sql)
{
    db::Query q(banco);
    q.setSql(sql);
    q.open();
    QSet<QString> out;
    for (; !q.eof(); q.next())
        out.insert(semBrancos(q.field(QStringLiteral("CODIGO")).asString()));
    return out;
}

bool documentoValido(const QString& cpfcnpj, const QString& tipo)
{
    return !falhaDocumentoCredor(cpfcnpj, tipo);
}

// The length is tested first, so ValidarPIS() receives 11 characters; text it rejects by throwing
// counts as invalid.
bool pisValido(const QString& pis)
{
    try {
        return pis.size() == 11 && ValidarPIS(pis);
    } catch (const std::invalid_argument&) {
        return false;
    }
}

} // namespace

// Holds the code of the last creditor gravar() stored, 0 until the first one; it is shared by the
// whole program.
int& CodigoFornecedorGravado()
{
    static int codigo = 0;
    return codigo;
}

QString documentoDoFornecedor(db::Database& banco, int codigo)
{
    return banco.value(QStringLiteral("select CPFCNPJ from TBFORNEC where CODIGO = :c"), {{"c", codigo}})
        .asString()
        .trimmed();
}

QString nomeDoFornecedor(db::Database& banco, const QString& cpfcnpj)
{
    return banco.value(QStringLiteral("select NOME from TBFORNEC where CPFCNPJ = :d"), {{"d", cpfcnpj}}).asString();
}

// A person's 00011122233344 loses its prefix and gives 111.222.333-44; a company's 11222333444455
// gives 11.222.333/4444-55. The kind is compared untrimmed and anything but "2" is treated as a
// person, so pass it without blanks.
QString documentoFormatado(const QString& cpfcnpj, const QString& tipoCredor)
{
    if (tipoCredor != QLatin1String("2")) {
        const QString c = cpfcnpj.mid(3, 11);
        return QStringLiteral("%1.%2.%3-%4").arg(c.mid(0, 3), c.mid(3, 3), c.mid(6, 3), c.mid(9, 2));
    }
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(cpfcnpj.mid(0, 2), cpfcnpj.mid(2, 3), cpfcnpj.mid(5, 3), cpfcnpj.mid(8, 4), cpfcnpj.mid(12, 2));
}

CadastroFornecedor::CadastroFornecedor(TdmFornec& dm) : dm_(dm)
{}

// The data module is only referenced and must outlive this object. An open edit is cancelled and
// both query texts are put back for its next user; exceptions stop here because a destructor must
// not let them out.
CadastroFornecedor::~CadastroFornecedor()
{
    try {
        if (registro().state() != db::Dataset::State::Browse && registro().active())
            registro().cancel();
        dm_.cdsTBRecibo.close();
        lista().restoreDefaultCommandText();
        registro().restoreDefaultCommandText();
    } catch (...) {}
}

db::Dataset& CadastroFornecedor::lista() const
{
    return dm_.cdsTBFornecAux;
}
db::Dataset& CadastroFornecedor::registro() const
{
    return dm_.cdsTBFornec;
}

// Access level 6 may consult but not change. incluir(), alterar() and excluir() ask this; gravar()
// relies on the mode the first two have set.
bool CadastroFornecedor::podeModificar()
{
    return ctx().NivelAcesso != 6;
}

// The old parameters go before the new ones are set: the :texto of a search has no place in the
// full list's query.
void CadastroFornecedor::reabrirLista(const QString& sql, const db::Params& p)
{
    db::Dataset& l = lista();
    l.close();
    l.clearParams();
    for (const auto& [nome, v] : p)
        l.setParam(nome, v);
    l.reopen(sql);
}

void CadastroFornecedor::abrir()
{
    modo_ = Modo::Lista;
    exibirTodos();
    dm_.cdsTBRecibo.reopen(QStringLiteral("select * from TBRECIBO "));
}

void CadastroFornecedor::buscarCnpj(const QString& d)
{
    reabrirLista(kSqlBuscaCnpj, {{QStringLiteral("texto"), d}});
}
void CadastroFornecedor::buscarNome(const QString& t)
{
    reabrirLista(kSqlBuscaNome, {{QStringLiteral("texto"), t.toUpper()}});
}
// Compares from the fourth character on, past the 000 prefix: 111 finds 00011122233344, which
// buscarCnpj() would not find with the same text.
void CadastroFornecedor::buscarCpf(const QString& d)
{
    reabrirLista(kSqlBuscaCpf, {{QStringLiteral("texto"), d}});
}
void CadastroFornecedor::exibirTodos()
{
    reabrirLista(kSqlLista);
}

// Gives an empty text while no creditor is loaded, so it can be asked at any moment.
QString CadastroFornecedor::texto(const QString& coluna) const
{
    return registro().active() ? semBrancos(registro().value(coluna).asString()) : QString();
}

// Name and UF are stored in capitals, which the search by name depends on.
void CadastroFornecedor::definir(const QString& coluna, const db::Value& v)
{
    if (coluna == QLatin1String("NOME") || coluna == QLatin1String("UF"))
        registro().setValue(coluna, v.asString().toUpper());
    else
        registro().setValue(coluna, v);
}

// Forgets what an earlier alteration left behind. The empty remembered document and the code 0
// later tell gravar() and voltarLista() that there is no previous creditor to return to.
bool CadastroFornecedor::incluir()
{
    if (!podeModificar())
        return false;
    modo_ = Modo::Inclusao;
    documentoOk_ = false;
    documento_.clear();
    documentoLembrado_.clear();
    pisLembrado_.clear();
    codigoLembrado_ = 0;
    registro().close();
    registro().clearParams();
    // Codes are assigned from the highest plus one, so -1 matches no creditor: the dataset opens
    // with its columns and no row, ready for append().
    registro().setParam(QStringLiteral("codigo"), -1);
    registro().reopen(kSqlFornecedor);
    registro().setUpdateTable(QStringLiteral("TBFORNEC"));
    registro().append();
    registro().setValue(QStringLiteral("TIPOCREDOR"), QStringLiteral("1"));
    registro().setValue(QStringLiteral("DATACAD"), dataCadastroSessao());
    return true;
}

// Loads the full row by the code under the list's cursor. If another workstation has deleted it
// meanwhile, the row comes back empty and the mode is left alone.
bool CadastroFornecedor::alterar()
{
    if (!podeModificar() || !lista().active() || lista().isEmpty())
        return false;
    const int codigo = int(lista().value(QStringLiteral("CODIGO")).asInteger());
    registro().close();
    registro().clearParams();
    registro().setParam(QStringLiteral("codigo"), codigo);
    registro().reopen(kSqlFornecedor);
    registro().setUpdateTable(QStringLiteral("TBFORNEC"));
    if (registro().isEmpty())
        return false;
    // The mode has to change before definirTipo() is called below; in any other mode that call
    // would erase the creditor's document.
    modo_ = Modo::Alteracao;
    codigoLembrado_ = codigo;
    registro().edit();
    definirTipo(texto(QStringLiteral("TIPOCREDOR")));
    const QString doc = texto(QStringLiteral("CPFCNPJ"));
    // The box shows a person's document without the prefix, 00011122233344 as 11122233344, while
    // documentoLembrado_ keeps all 14 characters for comparison in gravar().
    documento_ = texto(QStringLiteral("TIPOCREDOR")) == QLatin1String("2") ? doc : doc.mid(3);
    documentoLembrado_ = doc;
    pisLembrado_ = texto(QStringLiteral("PISPASEP"));
    documentoOk_ = true;
    return true;
}

// Changing the kind of a new creditor discards the document typed so far; during an alteration it
// stays. The columns belonging to the other kind are emptied, so a row does not carry both sets.
void CadastroFornecedor::definirTipo(const QString& tipo)
{
    registro().setValue(QStringLiteral("TIPOCREDOR"), tipo);
    if (modo_ != Modo::Alteracao) {
        registro().setValue(QStringLiteral("CPFCNPJ"), db::Value());
        documento_.clear();
    }
    if (tipo == QLatin1String("2")) {
        for (const QString& c : kCamposPessoa)
            registro().setValue(c, db::Value());
    } else {
        registro().setValue(QStringLiteral("INSCMUN"), db::Value());
        registro().setValue(QStringLiteral("INSCEST"), db::Value());
    }
}

// Returns nothing when the document is accepted, otherwise the message. Kind 1 needs 14
// characters, the 000 prefix and a valid CPF after it, so a bare 11122233344 is refused; any other
// kind is judged as a CNPJ.
std::optional<QString> falhaDocumentoCredor(const QString& cpfcnpj, const QString& tipoCredor)
{
    if (tipoCredor.trimmed() == QLatin1String("1")) {
        if (cpfcnpj.size() == 14 && cpfcnpj.startsWith(QLatin1String("000")) && ValidarCPF(cpfcnpj.mid(3, 11)))
            return std::nullopt;
        return kMsgCpfInvalidoFornecedor;
    }
    if (ValidarCNPJ(cpfcnpj))
        return std::nullopt;
    return kMsgCnpjInvalidoFornecedor;
}

// A text of neither 11 nor 14 characters gets the message of the creditor's kind: 12 digits for a
// company give the CNPJ one. documentoOk_ stays false unless the check passes.
bool CadastroFornecedor::verificarDocumento()
{
    documentoOk_ = false;
    const bool empresa = texto(QStringLiteral("TIPOCREDOR")) == QLatin1String("2");
    QString msg;
    // The box takes either: its length tells which the number is.
    if (documento_.size() == 14)
        msg = falhaDocumentoCredor(documento_, QStringLiteral("2")).value_or(QString());
    else if (documento_.size() == 11)
        msg = falhaDocumentoCredor(QStringLiteral("000") + documento_, QStringLiteral("1")).value_or(QString());
    else
        msg = empresa ? kMsgCnpjInvalidoFornecedor : kMsgCpfInvalidoFornecedor;
    if (!msg.isEmpty()) {
        ui().error(msg);
        return false;
    }
    documentoOk_ = true;
    return true;
}

// Builds the row the table's rules are run on, from the stored columns only. The document comes as
// an argument because the row may still hold the previous one while another is being typed.
db::Params CadastroFornecedor::linhaRegras(const QString& documento) const
{
    db::Params linha;
    for (int i = 0; i < registro().fieldCount(); ++i)
        if (registro().fieldAt(i).kind == db::FieldKind::Data) {
            const QString nome = registro().fieldAt(i).name.toUpper();
            linha.emplace_back(nome, nome == u"CPFCNPJ" ? db::Value(documento) : registro().value(nome));
        }
    return linha;
}

// Runs the rules of the whole row but reports only a fault in PISPASEP, so leaving the box and
// saving judge the number alike.
QString CadastroFornecedor::erroPis() const
{
    // The PIS/PASEP's rules of the table; an altered creditor's own number
    // is not looked for among the others again.
    const QString pis = texto(QStringLiteral("PISPASEP"));
    const bool empresa = texto(QStringLiteral("TIPOCREDOR")) == QLatin1String("2");
    const QString doc = empresa ? documento_ : QStringLiteral("000") + documento_;
    for (const regras::FalhaRegra& f : recusasCadastro(dm_.database(), QStringLiteral("TBFORNEC"), linhaRegras(doc)))
        if (f.coluna == u"PISPASEP" && (f.regra != u"fornecedor.pis-pasep-repetido" || pis != pisLembrado_))
            return f.mensagem;
    return {};
}

// A number that is not 11 characters long is left for gravar() to judge. A faulty one is erased;
// failed check digits show as an error, other faults as a warning.
void CadastroFornecedor::sairPis()
{
    if (texto(QStringLiteral("PISPASEP")).size() != 11)
        return;
    const QString erro = erroPis();
    if (erro.isEmpty())
        return;
    registro().setValue(QStringLiteral("PISPASEP"), db::Value());
    if (erro == kMsgPisInvalido)
        ui().error(erro);
    else
        ui().warning(erro, kCaptionSistema);
}

// Looks for the document already set in the row, so gravar() must write it there first. When it is
// taken, row and box go back to the remembered document, or to empty for a new creditor.
bool CadastroFornecedor::verificarDocumentoCadastrado()
{
    if (dm_.database()
            .value(kSqlDocumentoExiste, {{QStringLiteral("doc"), texto(QStringLiteral("CPFCNPJ"))}})
            .asInteger() > 0) {
        ui().warning(kMsgDocumentoCadastrado, kCaptionSistema);
        registro().setValue(QStringLiteral("CPFCNPJ"),
                            documentoLembrado_.isEmpty() ? db::Value() : db::Value(documentoLembrado_));
        documento_ =
            texto(QStringLiteral("TIPOCREDOR")) == QLatin1String("2") ? documentoLembrado_ : documentoLembrado_.mid(3);
        return false;
    }
    return true;
}

// Drops any search and shows the full list again. A code above 0 puts the cursor on that creditor;
// 0 leaves it where the reopening put it.
void CadastroFornecedor::voltarLista(int codigo)
{
    modo_ = Modo::Lista;
    exibirTodos();
    if (codigo > 0)
        lista().locate(QStringLiteral("CODIGO"), {db::Value(codigo)});
}

// Runs in a fixed order: the table's rules, the confirmation, the search for the same document,
// then the write. Refusals before the write keep the edit open; a failed write discards it and
// returns to the list.
bool CadastroFornecedor::gravar()
{
    campoRecusado_.clear();
    if (modo_ == Modo::Lista)
        return false;
    const bool empresa = texto(QStringLiteral("TIPOCREDOR")) == QLatin1String("2");
    const QString doc = empresa ? documento_ : QStringLiteral("000") + documento_;
    // The column holds 14 characters: a longer text is refused below, never cut.
    if (doc.size() == 14)
        registro().setValue(QStringLiteral("CPFCNPJ"), doc);
    // The table's rules on the row, the document as typed; the first field
    // at fault in the window's order is named. A document or a PIS/PASEP
    // whose check digits fail is an error; the document's is followed by the
    // refusal naming it. An altered creditor's own PIS/PASEP is not looked
    // for among the others again.
    for (const regras::FalhaRegra& f : recusasCadastro(dm_.database(), QStringLiteral("TBFORNEC"), linhaRegras(doc))) {
        if (f.regra == u"fornecedor.pis-pasep-repetido" && texto(QStringLiteral("PISPASEP")) == pisLembrado_)
            continue;
        // Remembers the column of the first fault, the one the message is about; it is cleared at
        // the start of the next save.
        campoRecusado_ = f.coluna;
        if (f.regra == u"fornecedor.cpf-cnpj") {
            ui().error(f.mensagem);
            ui().warning(msgCampoRecusado(kRotuloDocumentoCredor), kCaptionSistema);
        } else if (f.regra == u"fornecedor.pis-pasep") {
            ui().error(f.mensagem);
        } else {
            ui().warning(f.mensagem, kCaptionSistema);
        }
        return false;
    }
    if (!ui().question(kCaptionSistema, kMsgConfirmarGravacao))
        return false;
    db::Database& banco = dm_.database();
    const bool inclusao = modo_ == Modo::Inclusao;
    // A creditor altered without touching the document is not checked, since the count would find
    // its own row.
    if (inclusao || doc != documentoLembrado_) {
        if (!verificarDocumentoCadastrado())
            return false;
    }
    registro().setValue(QStringLiteral("OPERADOR"), ctx().CpfOperador);
    // An altered creditor with a changed document keeps the competência of its registration.
    if (inclusao || doc == documentoLembrado_)
        registro().setValue(QStringLiteral("MMAA"), ctx().CompetenciaAtual);
    if (inclusao) {
        const int codigo = int(banco.value(kSqlMaiorCodigo).asInteger()) + 1;
        registro().setValue(QStringLiteral("CODIGO"), codigo);
    }
    // Read before the write, because the failure branch still needs the code after cancelUpdates()
    // has dropped the row.
    const int codigo = int(registro().value(QStringLiteral("CODIGO")).asInteger());
    try {
        registro().post();
        banco.atomically(
            [&](db::Transaction& t) { registro().applyUpdates(db::Dataset::ApplyMode::AllOrNothing, &t); });
    } catch (const db::DbError&) {
        registro().cancelUpdates();
        // Another workstation may have taken the code meanwhile.
        bool codigoTomado = false;
        // This query can fail as well, for instance when the connection is gone; the general
        // message is then shown instead.
        try {
            codigoTomado =
                inclusao && banco.value(kSqlCodigoExiste, {{QStringLiteral("codigo"), codigo}}).asInteger() > 0;
        } catch (const db::DbError&) {}
        ui().error(codigoTomado ? kMsgCodigoJaCadastrado
                   : inclusao   ? kMsgErroGravacaoInclusao
                                : kMsgErroGravacaoAlteracao);
        voltarLista(codigoLembrado_);
        return false;
    }
    CodigoFornecedorGravado() = codigo;
    voltarLista(codigo);
    return true;
}

// An altered creditor is selected again in the list; after an abandoned inclusion the code is 0
// and none is.
void CadastroFornecedor::cancelar()
{
    if (registro().active() && registro().state() != db::Dataset::State::Browse)
        registro().cancel();
    voltarLista(codigoLembrado_);
}

// Code and document are taken from the list at the start, because the receipt is deleted by
// document and the creditor by code.
bool CadastroFornecedor::excluir()
{
    if (!podeModificar() || !lista().active() || lista().isEmpty())
        return false;
    const int codigo = int(lista().value(QStringLiteral("CODIGO")).asInteger());
    const QString doc = semBrancos(lista().value(QStringLiteral("CPFCNPJ")).asString());
    if (!ui().question(kCaptionAtencao, kMsgConfirmaDelecaoRegistro))
        return false;
    bool emUso = false;
    try {
        // The receipt row goes with its creditor, or stays with it.
        dm_.database().atomically([&](db::Transaction& t) {
            // The query adds up the uses in seven tables: two commitments and one contract give 3.
            // It runs on the transaction of the deletions, and a total above 0 ends the block with
            // nothing deleted.
            emUso = dm_.database().value(kSqlFornecedorEmUso, {{QStringLiteral("doc"), doc}}, &t).asInteger() > 0;
            if (emUso)
                return;
            dm_.database().execute(kSqlApagarRecibo, {{QStringLiteral("doc"), doc}}, &t);
            dm_.database().execute(kSqlApagarFornecedor, {{QStringLiteral("codigo"), codigo}}, &t);
        });
    } catch (const db::DbError&) {
        // A refusal by the database, such as a row still bound to the creditor, is answered in the
        // same way as a use found above.
        emUso = true;
    }
    if (emUso) {
        ui().error(kMsgFornecedorReferenciado);
        voltarLista(codigo);
        return false;
    }
    voltarLista(0);
    return true;
}

// Deletes the creditors whose document fails the check for their kind and that no counted table
// uses, and returns how many went. All deletions share one transaction.
int CadastroFornecedor::deletarInvalidos()
{
    db::Database& banco = dm_.database();
    db::Query q(banco);
    q.setSql(kSqlTodosDocumentos);
    q.open();
    int apagados = 0;
    banco.atomically([&](db::Transaction& t) {
        for (; !q.eof(); q.next()) {
            const QString doc = semBrancos(q.field(QStringLiteral("CPFCNPJ")).asString());
            const QString tipo = semBrancos(q.field(QStringLiteral("TIPOCREDOR")).asString());
            // The uses are counted only for documents that failed the check, which spares a query
            // for the valid ones.
            if (documentoValido(doc, tipo) ||
                banco.value(kSqlFornecedorEmUso, {{QStringLiteral("doc"), doc}}, &t).asInteger() > 0)
                continue;
            // A creditor in use stays; a savepoint keeps the others' deletions.
            try {
                banco.executeRaw(QStringLiteral("savepoint PURGA"), t);
                banco.execute(kSqlApagarRecibo, {{QStringLiteral("doc"), doc}}, &t);
                // Only creditors enter the total. If this delete throws, nothing is added and the
                // rollback to the savepoint also restores the receipt removed just before.
                apagados += banco.execute(kSqlApagarFornecedor,
                                          {{QStringLiteral("codigo"), q.field(QStringLiteral("CODIGO"))}}, &t);
                banco.executeRaw(QStringLiteral("release savepoint PURGA"), t);
            } catch (const db::DbError&) {
                banco.executeRaw(QStringLiteral("rollback to savepoint PURGA"), t);
            }
        }
    });
    ui().info(kMsgConcluido);
    exibirTodos();
    return apagados;
}

// Column A holds the document and B to G the six configurable columns. All lines are written in
// one transaction, so a database error leaves no creditor changed; the function then reports it
// and returns nothing instead of the counts.
std::optional<ResultadoAtualizacao>
CadastroFornecedor::atualizarPlanilha(const QString& caminho, const ColunasPlanilha& colunas, bool cabecalho,
                                      const std::function<void(int, int)>& progresso)
{
    db::Database& banco = dm_.database();
    ResultadoAtualizacao r;
    int linhaAtual = 0; // the sheet's line being written, for a refusal
    try {
        const office::Workbook wb = office::Workbook::open(caminho);
        const office::Sheet& folha = wb.sheet(0);
        // The total for the progress callback. A header counts too, matching its own progress
        // step: a header and 10 creditors give 11.
        int linhas = 0;
        for (int i = 1; i <= folha.lastRow(); ++i)
            if (!folha.text(i, 1).isEmpty())
                ++linhas;
        const QSet<QString> cbos = codigos(banco, kSqlCbo);
        const QSet<QString> categorias = codigos(banco, kSqlCategorias);
        QSet<QString> documentos;
        {
            db::Query q(banco);
            q.setSql(kSqlDocumentos);
            q.open();
            for (; !q.eof(); q.next())
                documentos.insert(semBrancos(q.field(QStringLiteral("CPFCNPJ")).asString()));
        }
        int passo = 0;
        banco.atomically([&](db::Transaction& t) {
            // Refers to a variable outside the block, so the handler below can still name the
            // sheet's line when the write fails.
            int& linha = linhaAtual;
            linha = 1;
            if (cabecalho) {
                linha = 2;
                if (progresso)
                    progresso(++passo, linhas);
            }
            // Reading stops at the first empty cell in column A.
            for (; !folha.text(linha, 1).isEmpty(); ++linha) {
                const QString doc = folha.text(linha, 1).trimmed();
                // Compared in the stored form: a person's document must have its 000 in the sheet,
                // otherwise the line counts as not registered.
                if (!documentos.contains(doc)) {
                    ++r.ignoradas;
                } else {
                    QStringList sets;
                    db::Params p{{QStringLiteral("doc"), doc}, {QStringLiteral("operador"), ctx().CpfOperador}};
                    for (int c = 0; c < 6; ++c) {
                        const QString& campo = colunas.campo[std::size_t(c)];
                        // Only marked columns whose name is in the fixed list reach the statement,
                        // since the name becomes part of its text.
                        if (!colunas.marcada[std::size_t(c)] || !kCamposAtualizaveis.contains(campo))
                            continue;
                        const QString v = folha.text(linha, c + 2);
                        // The first three columns are checked; others are taken as they come, an
                        // empty cell included. An empty PISPASEP is refused for its length. A
                        // refusal skips that cell alone and the rest of the line is still written.
                        const bool aceito = campo == QLatin1String("PISPASEP")    ? pisValido(v)
                                            : campo == QLatin1String("CBO")       ? cbos.contains(v)
                                            : campo == QLatin1String("CATEGORIA") ? categorias.contains(v)
                                                                                  : true;
                        if (!aceito) {
                            ++r.recusados;
                            continue;
                        }
                        // The column name comes from the fixed list above, never from the file.
                        const QString marca = QStringLiteral("v%1").arg(c);
                        sets << campo + QStringLiteral(" = :") + marca;
                        p.push_back({marca, v});
                    }
                    // Keeps the list from being empty when no cell is accepted. With columns 0 and
                    // 2 accepted as PISPASEP and CBO, the text is "PISPASEP = :v0, CBO = :v2,
                    // OPERADOR = :operador".
                    sets << QStringLiteral("OPERADOR = :operador");
                    banco.execute(QStringLiteral("update tbfornec set %1 where CPFCNPJ = :doc")
                                      .arg(sets.join(QStringLiteral(", "))),
                                  p, &t);
                    ++r.atualizadas;
                }
                if (progresso)
                    progresso(++passo, linhas);
            }
        });
    } catch (const office::XlsxError& e) {
        ui().error(kMsgErroAtualizarDados + QStringLiteral("\n") + QString::fromUtf8(e.what()));
        return std::nullopt;
    } catch (const db::DbError& e) {
        ui().error(kMsgErroAtualizarDados + QStringLiteral("\nLinha ") + QString::number(linhaAtual) +
                   QStringLiteral(" da planilha: ") + db::motivoFalhaBanco(e, &banco) +
                   QStringLiteral("\nNenhum fornecedor foi alterado."));
        return std::nullopt;
    }
    return r;
}

// Wraps atualizarPlanilha() in its dialogue: confirmation, choice of file, summary of the counts
// and a fresh list. Closing the file dialogue without a choice is reported as an error.
void CadastroFornecedor::atualizarDadosCadastrais(const ColunasPlanilha& colunas, bool cabecalho,
                                                  const std::function<void(int, int)>& progresso)
{
    if (!ui().question(kCaptionSistema, kMsgAtualizarContinuar))
        return;
    ui().info(kMsgSelecionePlanilha);
    const auto arquivo =
        ui().chooseOpenFile(kMsgSelecionePlanilha, {}, QStringLiteral("Planilhas Excel (*.xlsx *.XLSX)"));
    if (!arquivo || arquivo->isEmpty()) {
        ui().error(kMsgErroAtualizarDados);
        return;
    }
    const auto r = atualizarPlanilha(*arquivo, colunas, cabecalho, progresso);
    // The reason has already been shown by atualizarPlanilha(), so nothing more is said here.
    if (!r)
        return;
    ui().info(
        kMsgDadosAtualizados + QStringLiteral("\n\n") +
        QStringLiteral("Linhas atualizadas: %1. Documentos não cadastrados: %2. Valores inválidos não gravados: %3.")
            .arg(r->atualizadas)
            .arg(r->ignoradas)
            .arg(r->recusados));
    exibirTodos();
}

} // namespace tavrin
