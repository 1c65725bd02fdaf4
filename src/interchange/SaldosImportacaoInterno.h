#pragma once
// What the balance refusals of the month's import share: the month's files
// read to name the row of the set that broke a balance, and the checks of
// the appropriations and banks the set leaves (SaldosDotacoesImportacao.cpp).
#include "core/Currency.h"
#include "core/Windows1252.h"
#include "db/Database.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/LeituraImportacao.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrin::intercambio::saldos {

// The month's files as the balance refusals read them, to name the row of
// the set that breaks the balance: each file's lines read once, as fields.
class ArquivosDoMes {
public:
    struct Linha {
        int numero = 0;
        QStringList campos;
    };
    ArquivosDoMes(QString pasta, QString unidadeGestora, QString competencia)
        : pasta_(std::move(pasta)), unidade_(std::move(unidadeGestora)), competencia_(std::move(competencia))
    {}
    bool lidos() const { return !pasta_.isEmpty(); }
    const std::vector<Linha>& linhas(const QString& arquivo)
    {
        auto it = linhas_.find(arquivo);
        if (it != linhas_.end())
            return it->second;
        std::vector<Linha> lidas;
        if (lidos()) {
            try {
                const TabelaIntercambio& t = tabelaIntercambio(arquivo);
                const QString caminho = QDir(pasta_).filePath(nomeArquivoIntercambio(unidade_, arquivo, competencia_));
                if (QFileInfo::exists(caminho))
                    for (const LinhaNumerada& l : linhasNumeradas(bytesArquivoImportacao(caminho)))
                        lidas.push_back({l.numero, lerLinhaIntercambio(t, textoWindows1252(l.texto))});
            } catch (const std::runtime_error&) {
                lidas.clear(); // read by the run moments ago: nothing to name
            }
        }
        return linhas_.emplace(arquivo, std::move(lidas)).first->second;
    }
    static QString campo(const QString& arquivo, const Linha& l, const char* nome)
    {
        const TabelaIntercambio& t = tabelaIntercambio(arquivo);
        for (std::size_t i = 0; i < t.campos.size(); ++i)
            if (qstrcmp(t.campos[i].nome, nome) == 0)
                return l.campos.value(qsizetype(i)).trimmed();
        return {};
    }
    static qint64 numero(const QString& arquivo, const Linha& l, const char* nome)
    {
        return campo(arquivo, l, nome).toLongLong();
    }
    static Currency valor(const QString& arquivo, const Linha& l, const char* nome)
    {
        try {
            const QString texto = campo(arquivo, l, nome);
            return texto.isEmpty() ? Currency() : lerValorIntercambio(texto);
        } catch (const std::runtime_error&) {
            return Currency();
        }
    }
    static QDate data(const QString& arquivo, const Linha& l, const char* nome)
    {
        return QDate::fromString(campo(arquivo, l, nome), QStringLiteral("dd/MM/yyyy"));
    }
    // The refusal under the row's file and line.
    QString onde(const QString& arquivo, const Linha& l, const QString& motivo) const
    {
        return linhaMotivoImportacao(nomeArquivoIntercambio(unidade_, arquivo, competencia_), l.numero, motivo);
    }

private:
    QString pasta_, unidade_, competencia_;
    std::map<QString, std::vector<Linha>> linhas_;
};

// An amount of a file's row as a refusal shows it ("2443,56").
QString valorExibido(const QString& arquivo, const ArquivosDoMes::Linha& l, const char* coluna);

// The first line of `arquivo` that `escolher` picks, its refusal under it;
// the refusal alone when none does.
QString naLinha(ArquivosDoMes& arquivos, const QString& arquivo,
                const std::function<bool(const ArquivosDoMes::Linha&)>& escolher, const QString& motivo);

// The first commitment of the month above the free balance its
// appropriation had on its date when the commitment window saved it.
std::optional<QString> empenhoAcimaDaDotacao(db::Database& banco, db::Transaction& transacao,
                                             const QString& competencia, ArquivosDoMes& arquivos);
// The first appropriation the month's annulled credits (decree lines "A",
// reallocations' origins) leave short for the year.
std::optional<QString> creditoAnuladoAcimaDaDotacao(db::Database& banco, db::Transaction& transacao,
                                                    const QString& competencia, ArquivosDoMes& arquivos);
// A bank the month's debits leave below zero at the year's end where the
// managing unit forbids it.
std::optional<QString> bancoNegativoBloqueado(db::Database& banco, db::Transaction& transacao,
                                              const QString& competencia, const QString& unidadeGestora,
                                              ArquivosDoMes& arquivos);

} // namespace tavrin::intercambio::saldos
