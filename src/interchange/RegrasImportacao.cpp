#include "interchange/RegrasImportacao.h"

#include "core/Currency.h"
#include "core/Windows1252.h"
#include "db/Column.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ConferenciaImportacao.h"
#include "interchange/LeitoresImportacao.h"
#include "interchange/LeituraImportacao.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <unordered_map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

namespace {

// A field's text as its column's type; nothing when it cannot be read (the
// readers refuse it in their own words), an empty number or date null.
std::optional<db::Value> valorCampo(const QString& texto, db::FieldType tipo)
{
    using F = db::FieldType;
    if (texto.isEmpty())
        return tipo == F::String || tipo == F::FixedChar || tipo == F::Memo ? db::Value(texto) : db::Value::null();
    switch (tipo) {
    case F::SmallInt:
    case F::Integer:
    case F::LargeInt: {
        bool ok = false;
        const qlonglong n = texto.toLongLong(&ok);
        return ok ? std::optional<db::Value>(db::Value(n)) : std::nullopt;
    }
    case F::Currency:
    case F::Float:
        try {
            return db::Value(lerValorIntercambio(texto));
        } catch (const std::runtime_error&) {
            return std::nullopt;
        }
    case F::Date:
    case F::DateTime: {
        const QDate d = QDate::fromString(texto, u"dd/MM/yyyy"_s);
        return d.isValid() ? std::optional<db::Value>(db::Value(d)) : std::nullopt;
    }
    default:
        return db::Value(texto);
    }
}

// A row the readers refuse before any rule would: a value that cannot be
// read, a movement of another month, an empty key field, a date the windows
// require in the competência outside it, a kind of movement no window
// writes, a cash row's amount no window stores. Their refusal says more than
// a rule's would (a cash row's amount, which kind of movement it is).
bool recusadaPelosLeitores(const QString& arquivo, const db::Params& linha, const QString& competencia)
{
    const regras::LinhaRegra l(linha);
    if (leitura::movimentoDaCompetencia(arquivo) && l.texto(u"MMAA") != competencia)
        return true;
    for (const QString& chave : leitura::camposChaveIntercambio(arquivo))
        if (l.texto(chave).isEmpty())
            return true;
    for (const auto& [nome, valor] : linha)
        if (valor.type() == db::Value::Type::Date && leitura::dataDaCompetencia(arquivo, nome) &&
            valor.asDate().toString(u"MMyyyy"_s) != competencia)
            return true;
    if (!movimentoSemJanela(arquivo, linha).isEmpty())
        return true;
    return arquivo == u"CAIXA" && !valorNegativoImportado(arquivo, linha).isEmpty();
}

bool textual(db::FieldType tipo)
{
    return tipo == db::FieldType::String || tipo == db::FieldType::FixedChar || tipo == db::FieldType::Memo;
}

struct ArquivoLido {
    QString arquivo; // the TABLE word
    QString tabela;  // the table of the year database
    std::vector<db::Params> linhas;
    std::vector<int> numeros; // each row's line in the file
    // Each row's first text longer than its column, as the readers name it
    // (empty when none): a rule that looks it up cannot ask the database.
    std::vector<QString> longos;
    // The first row that leaves a required column empty (its index among
    // `linhas`, and the column), when no rule refuses the set first.
    std::optional<std::pair<std::size_t, QString>> colunaVazia;
};

// A value its required column cannot go without: what the database would
// refuse after the month's deletion, said before it.
const QString kMsgColunaObrigatoriaVazia =
    QStringLiteral("campo obrigatório vazio: nenhuma janela grava a linha sem ele, e o banco de dados a recusaria");

} // namespace

std::optional<FalhaArquivoImportacao> conferirRegrasConjunto(db::Database& banco, db::Transaction& transacao,
                                                             const QString& pasta, const QString& unidadeGestora,
                                                             const QString& competencia, const QStringList& naoLidos,
                                                             const std::vector<regras::RegraGravacao>& regras)
{
    const auto& leitores = leitoresImportacao();
    std::vector<ArquivoLido> lidos;
    std::vector<int> leitorDe;
    QStringList vistos;
    for (int i = 0; i < static_cast<int>(leitores.size()); ++i)
        for (const QString& arquivo : leitores[i].arquivos) {
            if (naoLidos.contains(arquivo) || vistos.contains(arquivo))
                continue;
            vistos << arquivo;
            const QString caminho = QDir(pasta).filePath(nomeArquivoIntercambio(unidadeGestora, arquivo, competencia));
            if (!QFileInfo::exists(caminho))
                continue; // an absent optional file; any other was refused before
            ArquivoLido lido{arquivo, tabelaBancoIntercambio(arquivo), {}, {}};
            db::Query tipos(banco, &transacao);
            tipos.setSql(u"select * from %1 where 1 = 0"_s.arg(lido.tabela));
            tipos.open();
            std::map<QString, db::Column> colunaDe;
            for (const db::Column& c : tipos.columns())
                colunaDe[c.name.toUpper()] = c;
            const std::map<QString, LimiteNumerico> limites = limitesNumericosTabela(banco, transacao, lido.tabela);
            const TabelaIntercambio& t = tabelaIntercambio(arquivo);
            // The column the reader numbers itself may come empty.
            const QString colunaNumerada = colunaNumeradaPeloLeitor(arquivo);
            QByteArray bytes;
            try {
                bytes = bytesArquivoImportacao(caminho);
            } catch (const std::runtime_error&) {
                continue; // the check of the files refuses it, in its own words
            }
            for (const LinhaNumerada& l : linhasNumeradas(bytes)) {
                QStringList campos;
                try {
                    campos = lerLinhaIntercambio(t, textoWindows1252(l.texto));
                } catch (const std::runtime_error&) {
                    continue; // a damaged line: the readers refuse it
                }
                db::Params linha;
                bool legivel = true;
                QString vazia, longo;
                for (qsizetype c = 0; c < campos.size() && c < qsizetype(t.campos.size()); ++c) {
                    const QString nome = QString::fromLatin1(t.campos[std::size_t(c)].nome);
                    const auto coluna = colunaDe.find(nome);
                    // The texts the readers store null when empty are null here too.
                    const bool nulo = campos[c].isEmpty() && leitura::nulosQuandoVazios(arquivo).contains(nome);
                    const auto valor = nulo ? std::optional<db::Value>(db::Value::null())
                                            : valorCampo(campos[c], coluna == colunaDe.end() ? db::FieldType::String
                                                                                             : coluna->second.type);
                    legivel = legivel && valor.has_value();
                    // A text longer than its column reaches the rules, whose
                    // words say more (when none refuses it, the readers name
                    // the column's bound); a number past its column, which
                    // no rule could read as the year would, is the readers'
                    // to name.
                    if (valor && coluna != colunaDe.end() && textual(coluna->second.type) && longo.isEmpty())
                        longo = campoForaDaColuna(nome, campos[c], *valor, coluna->second, LimiteNumerico{});
                    if (valor && coluna != colunaDe.end() && !textual(coluna->second.type)) {
                        const auto limite = limites.find(nome);
                        legivel =
                            legivel && campoForaDaColuna(nome, campos[c], *valor, coluna->second,
                                                         limite == limites.end() ? LimiteNumerico{} : limite->second)
                                           .isEmpty();
                    }
                    if (valor && valor->isNull() && vazia.isEmpty() && coluna != colunaDe.end() &&
                        !coluna->second.nullable && nome != colunaNumerada)
                        vazia = nome;
                    linha.emplace_back(nome, valor.value_or(db::Value::null()));
                }
                if (!legivel || recusadaPelosLeitores(arquivo, linha, competencia))
                    continue;
                if (!vazia.isEmpty() && !lido.colunaVazia)
                    lido.colunaVazia = std::pair{lido.linhas.size(), vazia};
                lido.linhas.push_back(std::move(linha));
                lido.numeros.push_back(l.numero);
                lido.longos.push_back(longo);
            }
            lidos.push_back(std::move(lido));
            leitorDe.push_back(i);
        }

    regras::MemoriaRegras memoria;
    regras::ContextoRegra contexto{banco, &transacao, competencia.mid(2, 4).toInt(), competencia.left(2).toInt()};
    contexto.memoria = &memoria;
    contexto.competenciaSubstituida = competencia;
    // The set's other rows stand for what its readers will have stored. A
    // table asked by the same columns again is answered from an index of its
    // rows by those columns' texts, built at the first question.
    using Trazidas = std::vector<const db::Params*>;
    std::map<QString, std::unordered_map<QString, Trazidas>> indices;
    const auto trazidas = [&lidos, &indices](const QString& tabela, const db::Params& chave) -> const Trazidas* {
        QString colunas = tabela.toUpper();
        for (const auto& par : chave)
            colunas += u'\x1f' + par.first.toUpper();
        auto indice = indices.find(colunas);
        if (indice == indices.end()) {
            std::unordered_map<QString, Trazidas> porValores;
            for (const ArquivoLido& a : lidos) {
                if (a.tabela.compare(tabela, Qt::CaseInsensitive) != 0)
                    continue;
                for (const db::Params& linha : a.linhas) {
                    const regras::LinhaRegra l(linha);
                    QString valores;
                    for (const auto& par : chave)
                        valores += l.texto(par.first) + u'\x1f';
                    porValores[valores].push_back(&linha); // in the set's order
                }
            }
            indice = indices.emplace(colunas, std::move(porValores)).first;
        }
        QString valores;
        for (const auto& par : chave)
            valores += (par.second.isNull() ? QString() : par.second.asString().trimmed()) + u'\x1f';
        const auto achada = indice->second.find(valores);
        return achada == indice->second.end() ? nullptr : &achada->second;
    };
    contexto.trazido = [trazidas](const QString& tabela, const db::Params& chave) -> const db::Params* {
        const Trazidas* linhas = trazidas(tabela, chave);
        return linhas ? linhas->front() : nullptr;
    };
    contexto.trazidos = [trazidas](const QString& tabela, const db::Params& chave) {
        const Trazidas* linhas = trazidas(tabela, chave);
        return linhas ? *linhas : Trazidas{};
    };
    for (std::size_t i = 0; i < lidos.size(); ++i) {
        const ArquivoLido& a = lidos[i];
        const bool temRegras = std::any_of(regras.begin(), regras.end(), [&a](const regras::RegraGravacao& r) {
            return r.tabela.compare(a.tabela, Qt::CaseInsensitive) == 0;
        });
        if (!temRegras)
            continue;
        for (std::size_t k = 0; k < a.linhas.size(); ++k) {
            std::optional<regras::FalhaRegra> falha;
            try {
                falha = regras::conferirRegras(regras, a.tabela, contexto, regras::LinhaRegra(a.linhas[k]));
            } catch (const db::DbError&) {
                // A rule looked up a text longer than its column, which the
                // database refuses to compare: the row's own, or one of a row
                // it reads (a liquidation's commitment the set brings). That
                // row is refused naming the column and its length, before
                // anything is deleted.
                const auto longo = [&](std::size_t x, std::size_t y) {
                    return FalhaArquivoImportacao{
                        leitorDe[x], lidos[x].arquivo,          lidos[x].numeros[y], lidos[x].longos[y],
                        false,       kLinhaImportacaoDanificada};
                };
                if (!a.longos[k].isEmpty())
                    return longo(i, k);
                for (std::size_t x = 0; x < lidos.size(); ++x)
                    for (std::size_t y = 0; y < lidos[x].longos.size(); ++y)
                        if (!lidos[x].longos[y].isEmpty())
                            return longo(x, y);
                throw;
            }
            if (falha)
                return FalhaArquivoImportacao{leitorDe[i],  a.arquivo,
                                              a.numeros[k], regras::textoFalhaRegra(*falha),
                                              false,        kLinhaImportacaoForaDasRegras};
        }
    }
    // A required column left empty, which no rule named: refused here,
    // before the deletion, whatever the file's storing rule (a reader that
    // skips a refused row would leave the row the deletion took lost).
    for (std::size_t i = 0; i < lidos.size(); ++i)
        if (const auto& vazia = lidos[i].colunaVazia)
            return FalhaArquivoImportacao{
                leitorDe[i],
                lidos[i].arquivo,
                lidos[i].numeros[vazia->first],
                regras::textoFalhaRegra({QString(), vazia->second, QString(), kMsgColunaObrigatoriaVazia}),
                false,
                kLinhaImportacaoForaDasRegras};
    return std::nullopt;
}

} // namespace tavrin::intercambio
